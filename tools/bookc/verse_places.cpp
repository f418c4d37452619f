/*
 * Finds where each verse of an article chunk's right-to-left records lies in the compiled text,
 * and sorts those places by chapter and verse. FindVersePlaces walks the compiled text record by
 * record (style byte, second byte, codes up to the NUL) alongside the source records.
 * AddRecordVerses re-encodes each record's lines, and StoredSpans maps every cluster to its stored
 * position after display reordering. A verse is kept only when its codes form one unbroken run
 * that starts with its first letter and matches the text. SortVersePlaces then orders all places
 * and reports any verse given twice.
 */
#include "verse_places.h"

#include <algorithm>

#include "chunk_text.h"
#include "content/verse_reference.h"
#include "core/utf8.h"
#include "display_order.h"

namespace {

// The indent value of a record whose first line must begin with its verse number.
constexpr std::uint8_t kColumnIndent = 0x40;

// Positions counted from the first code of the record. lowest is the cluster's first stored code:
// its first point, or its base when it has no points.
struct CodeSpan {
    std::size_t lowest = 0;
    std::size_t base = 0;  // the cluster's letter, stored after its points
};

// Where each cluster of a right-to-left record stands among the record's stored codes.
std::vector<CodeSpan> StoredSpans(const std::vector<CodeCluster>& clusters) {
    // Leading spaces keep their own places, one code each; the rest are placed in the order
    // BidiOrder returns.
    std::vector<CodeSpan> spans(clusters.size());
    const std::size_t spaces = LeadingSpaces(clusters);
    for (std::size_t i = 0; i < spaces; ++i) spans[i] = {i, i};
    std::vector<char16_t> baseChars;
    for (std::size_t i = spaces; i < clusters.size(); ++i)
        baseChars.push_back(clusters[i].bidiChar);
    std::size_t at = spaces;
    // Each cluster takes its points and then its base. For example, with one leading space, a
    // first cluster with two points gets lowest 1 and base 3, and the next cluster starts at 4.
    for (int index : BidiOrder(baseChars, false, nullptr)) {
        const std::size_t cluster = spaces + static_cast<std::size_t>(index);
        spans[cluster].lowest = at;
        at += clusters[cluster].points.size();
        spans[cluster].base = at++;
    }
    return spans;
}

std::string VerseName(int chapter, int verse) {
    return std::to_string(chapter) + ":" + std::to_string(verse);
}

// The column's number, standing first on the line.
void CheckColumnNumber(const TextLine& line, int chapter, int verse, Diagnostics& diagnostics) {
    std::string_view text = line.utf8;
    // Leading spaces are skipped and the first word is taken. Text that is not valid UTF-8 counts
    // as the number 0.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::string_view word = text.substr(0, text.find(' '));
    const std::optional<std::u16string> units = Utf8ToUtf16(word);
    const int number = units ? HebrewNumeralValue(*units) : 0;
    if (number != verse)
        Report(diagnostics, line.place,
               "the column's number '" + std::string(word) + "' is not that of verse " +
                   VerseName(chapter, verse));
}

void AddRecordVerses(const RecordSource& record, std::size_t codesAt, const Bytes& text, int chunk,
                     std::vector<VersePlace>& places, Diagnostics& diagnostics) {
    if (!(record.style & kRightToLeft)) {
        Report(diagnostics, record.place, "verses stand only in right-to-left records");
        return;
    }
    Diagnostics ignored;  // the chunk's text was built from the same lines without errors
    std::vector<std::size_t> lineStarts;
    const std::vector<CodeCluster> clusters = EncodeLines(record.lines, ignored, &lineStarts);
    const std::vector<CodeSpan> spans = StoredSpans(clusters);
    for (std::size_t k = 0; k < record.lines.size(); ++k) {
        // Each line of the record is one verse, numbered on from firstVerse.
        const int verse = record.firstVerse + static_cast<int>(k);
        const TextLine& line = record.lines[k];
        if (record.indent == kColumnIndent && k == 0)
            CheckColumnNumber(line, record.chapter, verse, diagnostics);
        std::size_t begin = lineStarts[k];
        // The cluster just before the next line's start is the space that joins the lines, so it
        // is left out of this verse.
        const std::size_t end = k + 1 < lineStarts.size() ? lineStarts[k + 1] - 1 : clusters.size();
        while (begin < end && clusters[begin].base == ' ') ++begin;
        if (begin == end) {
            Report(diagnostics, line.place,
                   "verse " + VerseName(record.chapter, verse) + " holds no text");
            continue;
        }
        std::size_t lowest = spans[begin].lowest, highest = spans[begin].base, codes = 0;
        for (std::size_t c = begin; c < end; ++c) {
            lowest = std::min(lowest, spans[c].lowest);
            highest = std::max(highest, spans[c].base);
            // codes counts each cluster's points plus its base, which is the number of stored
            // codes the verse must fill.
            codes += clusters[c].points.size() + 1;
        }
        const Bytes own = DisplayOrderCodes(std::span(clusters).subspan(begin, end - begin));
        // The run has no gaps when its width equals its code count. For example, three clusters
        // with one point each need 6 codes, so lowest 10 and highest 15 form one run.
        const bool oneRun = highest - lowest + 1 == codes;
        // The first letter's base must be the highest stored code, because that position is
        // recorded as the verse's start.
        const bool startsAtTop = spans[begin].base == highest;
        // Checks the bounds, then compares the verse's own display-order codes with the text at
        // its lowest code.
        const auto inText = [&] {
            return codesAt + highest < text.size() &&
                   std::equal(own.begin(), own.end(),
                              text.begin() + static_cast<std::ptrdiff_t>(codesAt + lowest));
        };
        // A verse number must fit in one byte. The whole record is abandoned because every later
        // line has a higher number.
        if (verse > 255) {
            Report(diagnostics, line.place, "a chapter holds at most 255 verses");
            return;
        }
        if (!oneRun || !startsAtTop || !inText()) {
            Report(diagnostics, line.place,
                   "verse " + VerseName(record.chapter, verse) +
                       " is not stored as one run that begins with its first letter");
            continue;
        }
        // The positions are stored relative to the chunk text: the first letter (highest) and the
        // lowest code.
        places.push_back({static_cast<std::uint8_t>(record.chapter),
                          static_cast<std::uint8_t>(verse), static_cast<std::uint8_t>(chunk),
                          static_cast<std::uint16_t>(codesAt + highest),
                          static_cast<std::uint16_t>(codesAt + lowest)});
    }
}

}  // namespace

std::vector<VersePlace> FindVersePlaces(const ChunkSource& chunk, const Bytes& text,
                                        Diagnostics& diagnostics) {
    std::vector<VersePlace> places;
    if (chunk.kind != ChunkKind::Article) return places;
    // at stops once fewer than two bytes remain, so any source records past the end of the
    // compiled text are not checked.
    std::size_t at = 0;  // the record's style byte
    for (const RecordSource& record : chunk.records) {
        if (at + 2 > text.size()) break;
        if (record.chapter != 0 && !record.lines.empty())
            AddRecordVerses(record, at + 2, text, chunk.number, places, diagnostics);
        // style, indent or rule length, codes up to the NUL.
        at += 2;
        while (at < text.size() && text[at] != 0) ++at;
        // Steps past the NUL to the next record's style byte.
        ++at;
    }
    return places;
}

void SortVersePlaces(std::vector<VersePlace>& places, Diagnostics& diagnostics) {
    // Verse numbers are at most 255, so each chapter and verse pair gets its own key; for example
    // 3:12 gives 780.
    const auto key = [](const VersePlace& p) { return p.chapter * 256 + p.verse; };
    // A stable sort keeps the input order among equal keys, so a duplicate report names the
    // earlier chunk first.
    std::stable_sort(places.begin(), places.end(),
                     [&](const VersePlace& a, const VersePlace& b) { return key(a) < key(b); });
    for (std::size_t i = 1; i < places.size(); ++i) {
        // After sorting, duplicates sit next to each other; three copies of one verse give two
        // reports.
        if (key(places[i]) == key(places[i - 1]))
            Report(diagnostics, {},
                   "verse " + VerseName(places[i].chapter, places[i].verse) +
                       " is given twice (chunks " + std::to_string(places[i - 1].chunk) + " and " +
                       std::to_string(places[i].chunk) + ")");
    }
}
