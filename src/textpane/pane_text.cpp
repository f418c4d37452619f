/*
 * Builds the text a screen reader is given for a pane, plus the maps between that text and the
 * pane's stored codes and laid-out lines. ReadPane walks the stored records with RecordFrom and
 * skips rules. It converts each remaining record with CodesToUnicode into one UTF-8 string,
 * newline-separated, noting each record's UTF-16 base offset and length, and then converts the
 * whole string to UTF-16. It then gives each entry of the line table a reading start.
 * ReadingRangeOf and LineAtOffset answer later queries from that PaneReading, using ClusterAt and
 * ClusterReading so that offsets always fall on whole clusters.
 */
#include "textpane/pane_text.h"

#include <algorithm>

#include "core/utf8.h"
#include "textpane/copy_text.h"
#include "textpane/layout.h"
#include "textpane/pane.h"

namespace {

// Counts UTF-16 units without decoding: continuation bytes (10xxxxxx) add nothing, lead bytes from
// 0xF0 add 2 (a surrogate pair), and every other byte adds 1. For example, D7 90 counts 1 and F0
// 9F 98 80 counts 2.
std::size_t Utf16Length(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// A linear search over half-open ranges [codes, end). The NUL at end, rule records and offsets
// past the last record belong to no record and give nullptr.
const PaneReading::Record* RecordHolding(const PaneReading& reading, std::size_t offset) {
    for (const PaneReading::Record& r : reading.records)
        if (offset >= r.codes && offset < r.end) return &r;
    return nullptr;
}

// The text offsets of the cluster of stored codes [start, end) of a record: in a right-to-left
// record what is stored after the cluster is read before it.
ReadingRange ClusterReading(const std::uint8_t* text, const PaneReading::Record& r,
                            std::size_t start, std::size_t end) {
    // The cluster's reading start is the length of what is stored after it. For example, with
    // codes 10 to 14 and end 15, the cluster [12,13) starts after the converted codes 13–14 and
    // ends after the converted codes 12–14.
    if (r.rightToLeft) {
        return {r.base + Utf16Length(CodesToUnicode(text + end, r.end - end, true)),
                r.base + Utf16Length(CodesToUnicode(text + start, r.end - start, true))};
    }
    // Left to right, both ends are lengths of prefixes of the record, counted from r.codes.
    return {r.base + Utf16Length(CodesToUnicode(text + r.codes, start - r.codes, false)),
            r.base + Utf16Length(CodesToUnicode(text + r.codes, end - r.codes, false))};
}

}  // namespace

PaneReading ReadPane(const TextPane& pane) {
    PaneReading reading;
    const std::uint8_t* text = pane.text.get();
    const std::size_t length = pane.textLength;
    if (!text) return reading;
    std::string utf8;
    for (std::size_t at = 0; at < length;) {
        const RecordSpan r = RecordFrom(text, length, at);
        // A style offset at or past the text's end means no further record, so the walk stops.
        if (r.style >= length) break;
        // Step over the record's NUL to the next record's first byte.
        at = r.end + 1;
        if (IsRuleRecordStyle(text[r.style])) continue;
        // The separator goes in before the base is taken, so base points at the record's own first
        // character.
        if (!reading.records.empty()) utf8 += '\n';
        const bool rightToLeft = (text[r.style] & kStyleRightToLeft) != 0;
        const std::string part = CodesToUnicode(text + r.codes, r.end - r.codes, rightToLeft);
        reading.records.push_back(
            {r.codes, r.end, rightToLeft, Utf16Length(utf8), Utf16Length(part)});
        utf8 += part;
    }
    // A failed conversion leaves text empty, and every later default offset is then 0.
    reading.text = Utf8ToUtf16(utf8).value_or(std::u16string());

    const LineEntry* lines = pane.lines.get();
    // The line table ends at lineCount or at the first entry with style 0, whichever comes first.
    for (std::size_t i = 0; lines && i < pane.lineCount && lines[i].style != 0; ++i) {
        const LineEntry& line = lines[i];
        // A line whose start lies in no record keeps the text's end as its start.
        std::size_t start = reading.text.size();
        if (IsRuleStyle(line.style)) {
            // Where the next paragraph begins.
            for (const PaneReading::Record& r : reading.records)
                if (r.codes > line.start) {
                    // Takes the base of the first record stored after the rule. When no record
                    // follows, the start stays at the text's end.
                    start = r.base;
                    break;
                }
        } else if (const PaneReading::Record* r = RecordHolding(reading, line.start)) {
            if (line.firstWordWidth > 0) {
                start = r->base;
            } else {
                // The code read first: the rightmost in a right-to-left line.
                const std::size_t first =
                    r->rightToLeft && line.length > 0 ? line.start + line.length - 1 : line.start;
                // The clamp keeps the code chosen inside the record, so ClusterAt never looks at
                // the NUL.
                const CodeRange cluster = ClusterAt(text, length, std::min(first, r->end - 1));
                start = ClusterReading(text, *r, cluster.start, cluster.end).start;
            }
        }
        reading.lineStarts.push_back(start);
    }
    return reading;
}

// Each end code grows to its whole cluster, and min and max make the result independent of whether
// anchor or focus comes first.
ReadingRange ReadingRangeOf(const TextPane& pane, const PaneReading& reading, std::size_t anchor,
                            std::size_t focus) {
    const std::uint8_t* text = pane.text.get();
    const PaneReading::Record* a = text ? RecordHolding(reading, anchor) : nullptr;
    const PaneReading::Record* b = text ? RecordHolding(reading, focus) : nullptr;
    if (!a || !b) return {reading.text.size(), reading.text.size()};
    const CodeRange ca = ClusterAt(text, pane.textLength, anchor);
    const CodeRange cb = ClusterAt(text, pane.textLength, focus);
    const ReadingRange ra = ClusterReading(text, *a, ca.start, ca.end);
    const ReadingRange rb = ClusterReading(text, *b, cb.start, cb.end);
    return {std::min(ra.start, rb.start), std::max(ra.end, rb.end)};
}

// Scans every entry rather than assuming the starts increase; on equal starts the later line wins.
// For example, with starts {0,5,5,12} and at 7 the result is 2. When no start fits, the result is
// 0.
std::size_t LineAtOffset(const PaneReading& reading, std::size_t at) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < reading.lineStarts.size(); ++i)
        if (reading.lineStarts[i] <= at && reading.lineStarts[i] >= reading.lineStarts[line])
            line = i;
    return line;
}

// The same record walk as ReadPane, stopping at the first record that is not a rule. The result is
// empty when there is none or the conversion fails.
std::u16string PaneTitle(const TextPane& pane) {
    const std::uint8_t* text = pane.text.get();
    for (std::size_t at = 0; text && at < pane.textLength;) {
        const RecordSpan r = RecordFrom(text, pane.textLength, at);
        if (r.style >= pane.textLength) break;
        at = r.end + 1;
        if (IsRuleRecordStyle(text[r.style])) continue;
        return Utf8ToUtf16(CodesToUnicode(text + r.codes, r.end - r.codes,
                                          (text[r.style] & kStyleRightToLeft) != 0))
            .value_or(std::u16string());
    }
    return {};
}

std::size_t TopLineIndex(const TextPane& pane) {
    const LineEntry* lines = pane.lines.get();
    std::int32_t rows = 0;
    std::size_t index = 0;
    while (lines && index < pane.lineCount && lines[index].style != 0 && rows < pane.topRow) {
        rows += RowsOf(lines[index]);
        ++index;
    }
    return index;
}
