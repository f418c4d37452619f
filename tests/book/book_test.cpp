// Checks of the real book as the program holds it: every chunk through LoadChunk.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "content/chunk.h"
#include "content/verse_table.h"
#include "core/unpointed.h"
#include "core/utf8.h"
#include "recording_message_box.h"
#include "textpane/char_tables.h"

namespace {

constexpr int kArticles = 24;
// Every loaded chunk must stay under this many bytes: 12 * 1024 = 12288.
constexpr std::size_t kLargestText = 12 * 1024;

// One article record as Records splits it: a style byte, a second byte, then the codes up to the
// record's NUL.
struct Record {
    std::uint8_t style;
    std::uint8_t indent;
    std::vector<std::uint8_t> codes;
};

// Splits an article text into its records; fails the test on a record that runs off the end.
std::vector<Record> Records(const std::uint8_t* text, std::size_t length, int chunk) {
    // Reads the style and second byte, skips past them, and collects bytes up to the next NUL. It
    // stops when a zero sits where a style byte would be, which is where the trailing NULs begin.
    // For example, {0xB1, 0x40, 98, 97, 0, 0, 0, 0} gives one record with codes {98, 97}.
    std::vector<Record> records;
    std::size_t at = 0;
    while (at < length && text[at] != 0) {
        Record r{text[at], at + 1 < length ? text[at + 1] : std::uint8_t{0}, {}};
        at += 2;
        while (at < length && text[at] != 0) r.codes.push_back(text[at++]);
        // at reaching length means the codes ran off the end before any NUL.
        EXPECT_LT(at, length) << "chunk " << chunk << ": record without its NUL";
        ++at;
        records.push_back(std::move(r));
    }
    return records;
}

bool IsBookStyle(std::uint8_t style) {
    return style == 0xDC || style == 0x59 || style == 0xB1 || (style & 7) == 7;
}

// Letters and spaces only: what the stored codes and the source must agree on whatever the points.
std::u16string LettersAndSpaces(std::u16string_view text) {
    std::u16string kept;
    // The stored side and the source side both pass through this filter, so digits, punctuation
    // and points never take part in the comparison.
    for (char16_t c : WithoutPoints(text))
        if (c == u' ' || (c >= u'\u05D0' && c <= u'\u05EA')) kept += c;
    return kept;
}

// The codes from first down to lowest, read as the letters they show.
std::u16string StoredVerse(const std::uint8_t* text, const VersePlace& place) {
    std::u16string shown;
    // Stored codes run in display order, so the record's reading order goes from higher indices
    // down to lower ones. For example, alef then bet is stored as 98, 97 in chunk_text_test.
    for (int at = place.first; at >= place.lowest; --at) {
        const std::uint8_t code = text[at];
        if (IsPointCode(code)) continue;
        // Codes outside the mapped range are taken as their own character value, so a stored space
        // 0x20 stays U+0020.
        if (!IsMappedCode(code)) {
            shown += char16_t(code);
            continue;
        }
        // A combined letter gives its letter and its point, in either order.
        const UnicodePair pair = kLayout1488[code - kFirstMappedCode];
        shown += pair.first;
        if (pair.second != 0) shown += pair.second;
    }
    return LettersAndSpaces(shown);
}

}  // namespace

TEST(Book, EveryArticleChunkHasItsTitlesStylesAndCodes) {
    RecordingMessageBox messages;
    std::size_t textBytes = 0, storedBytes = 0, largest = 0;
    for (int chunk = 1; chunk <= 2 * kArticles; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        std::size_t length = 0;
        int result = 0;
        ChunkText text = LoadChunk(chunk, &result, &length);
        ASSERT_TRUE(text) << "code " << result;
        ASSERT_GT(length, 4u);
        // The loaded buffer holds a NUL one byte past length, besides the article's own trailing
        // zeros.
        EXPECT_EQ(text[length], 0);
        // The last four bytes are the zeros that end article text: the final record's NUL plus
        // three more.
        for (std::size_t z = length - 4; z < length; ++z) EXPECT_EQ(text[z], 0);
        textBytes += length;
        // Sums the raw resource sizes so that the line printed at the end can give the stored
        // share of the text.
        storedBytes += FindRawResource(kProgramResources, chunk + kResourceIdBase)->size;
        largest = std::max(largest, length);

        std::vector<Record> records = Records(text.get(), length, chunk);
        // Even chunks are commentary and open with two title-style records. Odd main-text chunks
        // have exactly one, so their second record must have a different style.
        const bool commentary = chunk % 2 == 0;
        const std::size_t titles = commentary ? 2 : 1;
        ASSERT_GT(records.size(), titles);
        for (std::size_t k = 0; k < titles; ++k) EXPECT_EQ(records[k].style, 0xDC);
        if (!commentary) EXPECT_NE(records[1].style, 0xDC);
        for (const Record& r : records) {
            EXPECT_TRUE(IsBookStyle(r.style)) << "style " << int(r.style);
            // For low-bits styles the second byte is not an indent. A rule record, for instance,
            // keeps its length there.
            EXPECT_TRUE(r.indent == 0 || r.indent == 0x40 || (r.style & 7) == 7);
            if ((r.style & 7) != 7) EXPECT_FALSE(r.codes.empty());
            for (std::uint8_t c : r.codes) EXPECT_TRUE(IsMappedCode(c)) << "code " << int(c);
        }
    }
    EXPECT_LT(largest, kLargestText);
    // RecordingMessageBox captures any message box raised while the chunks load; none may appear.
    EXPECT_TRUE(messages.shown.empty());
    std::printf(
        "book: %zu bytes of text in %d article chunks, stored in %zu bytes (%.1f%%); "
        "largest text %zu bytes\n",
        textBytes, 2 * kArticles, storedBytes, 100.0 * storedBytes / textBytes, largest);
}

TEST(Book, TheIndexListsEveryArticleInOrder) {
    std::size_t length = 0;
    ChunkText text = LoadChunk(kIndexChunk, nullptr, &length);
    ASSERT_TRUE(text);
    std::size_t at = 0;
    int entries = 0;
    // Each entry starts with a four-byte header. The loop ends when the flags byte is zero, which
    // marks the terminator.
    while (at + 4 <= length && text[at + 2] != 0) {
        const unsigned id = text[at] | text[at + 1] << 8;  // little-endian
        // Entry k, counting from 0, must carry id 0x4000 + 2k + 1, so the ids run 0x4001, 0x4003
        // and so on.
        EXPECT_EQ(id, 0x4000u + 2 * entries + 1);
        EXPECT_EQ(text[at + 2], 0x81);
        EXPECT_EQ(text[at + 3], 1);
        at += 4;
        const std::size_t titleStart = at;
        while (at < length && text[at] != 0) EXPECT_TRUE(IsMappedCode(text[at++]));
        EXPECT_GE(at - titleStart, 5u);
        ++at;
        ++entries;
    }
    EXPECT_EQ(entries, kArticles);
    // After the last entry's NUL, exactly five zero bytes remain.
    ASSERT_EQ(at + 5, length);  // the five-byte terminator ends the chunk
    for (std::size_t z = at; z < length; ++z) EXPECT_EQ(text[z], 0);
}

TEST(Book, HoldsNoChunkBeyondTheArticlesAndTheIndex) {
    int result = 0;
    EXPECT_FALSE(LoadChunk(2 * kArticles + 1, &result));
    EXPECT_EQ(result, kChunkMissing);
    // 48 article chunks plus the index chunk.
    EXPECT_EQ(kProgramResources.count, std::size_t{2 * kArticles + 1});
}

// Every verse line of the source (a @para or @column line after @verses) has its place, in the main
// text of its file, and the stored codes there read as that line from its first letter to its last.
TEST(Book, TheVerseTableFindsEverySourceVerseAtItsText) {
    RecordingMessageBox messages;
    std::size_t verses = 0;
    for (int article = 1; article <= kArticles; ++article) {
        char name[32];
        std::snprintf(name, sizeof name, "main-%02d.txt", article);
        std::ifstream in(std::filesystem::path(BOOK_DIR) / name);
        ASSERT_TRUE(in) << name;
        const int chunk = 2 * article - 1;
        std::size_t length = 0;
        ChunkText text = LoadChunk(chunk, nullptr, &length);
        ASSERT_TRUE(text);

        // A line starting with @verses sets the chapter and resets the verse count. A later @para
        // or @column opens the run of verse lines, and each plain line after it is the next verse.
        // Any other directive, a blank line or a # line closes the run.
        int chapter = 0, verse = 0, lineNumber = 0;
        bool inVerses = false;
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber;
            if (line.empty() || line[0] == '#') {
                inVerses = false;
                continue;
            }
            if (line[0] == '@') {
                if (line.starts_with("@verses ")) {
                    // substr(8) skips the text "@verses ".
                    chapter = std::stoi(line.substr(8));
                    verse = 0;
                }
                // The @verses line itself also sets inVerses false, so verse lines need a later
                // @para or @column. Chapter 0, before any @verses, never counts.
                inVerses = chapter != 0 && (line == "@para" || line == "@column");
                continue;
            }
            if (!inVerses) continue;
            ++verse;
            ++verses;
            SCOPED_TRACE(std::string(name) + ":" + std::to_string(lineNumber) + " verse " +
                         std::to_string(chapter) + ":" + std::to_string(verse));
            const VersePlace* place = FindVerse(kProgramVerses, chapter, verse);
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->chunk, chunk);
            ASSERT_LT(place->first, length);
            ASSERT_LE(place->lowest, place->first);
            // A verse's place must start on a letter or other code, never on a point.
            EXPECT_FALSE(IsPointCode(text[place->first]));
            const std::optional<std::u16string> source = Utf8ToUtf16(line);
            ASSERT_TRUE(source);
            // Leading spaces are cut from the source line before it is filtered and compared.
            EXPECT_EQ(StoredVerse(text.get(), *place),
                      LettersAndSpaces(
                          std::u16string_view(*source).substr(source->find_first_not_of(u' '))));
        }
    }
    // Genesis 1 to 25; the table holds nothing the source does not.
    EXPECT_EQ(verses, 693u);
    EXPECT_EQ(kProgramVerses.count, verses);
    EXPECT_EQ(LastChapter(kProgramVerses), 25);
    EXPECT_TRUE(messages.shown.empty());
}
