#include "search/search_match.h"

#include <array>
#include <new>
#include <vector>

#include "textpane/char_tables.h"

namespace {

// Codes outside the mapped range fold above every byte value, so they never meet a letter's fold.
constexpr std::int32_t kUnmappedFoldBase = 0x100;

std::array<std::int32_t, 256> BuildFoldTable() {
    std::array<std::int32_t, 256> table{};
    for (int code = 1; code < 256; ++code) {
        table[code] = IsMappedCode(std::uint8_t(code)) ? kLayout224[code - kFirstMappedCode]
                                                       : kUnmappedFoldBase + code;
    }
    return table;
}

const std::array<std::int32_t, 256>& FoldTable() {
    static const std::array<std::int32_t, 256> table = BuildFoldTable();
    return table;
}

// Lowers p over ignorable bytes while it stays at or above b.
std::int32_t SkipIgnorable(const std::uint8_t* text, std::int32_t b, std::int32_t p,
                           const std::array<std::int32_t, 256>& fold) {
    while (p >= b && fold[text[p]] == 0) --p;
    return p;
}

}  // namespace

std::int32_t SearchFold(std::uint8_t code) {
    return FoldTable()[code];
}

void RecordSpanDeleter::operator()(RecordSpan* span) const noexcept {
    // Unlink first so that freeing a long list never recurses.
    while (span) {
        RecordSpan* next = span->next.release();
        span->~RecordSpan();
        FreeDeleter()(span);
        span = next;
    }
}

RecordSpanList SplitRecords(const std::uint8_t* text, std::size_t length, bool* failed) {
    RecordSpanList head;
    RecordSpanList* tail = &head;
    std::size_t p = 0;
    while (p < length && text[p] != 0) {
        Owned<std::uint8_t> block = AllocOrQuit(sizeof(RecordSpan));
        if (!block) {
            if (failed) *failed = true;
            break;
        }
        RecordSpan* span = new (block.release()) RecordSpan;
        // The scan for the end starts behind the two header bytes: an indent of 0 is no end.
        std::size_t end = p + 2;
        while (end < length && text[end] != 0) ++end;
        if (end > length) end = length;
        span->start = std::uint16_t(p);
        span->end = std::uint16_t(end);
        tail->reset(span);
        tail = &span->next;
        p = end + 1;
    }
    return head;
}

void FreeRecordSpans(RecordSpanList list) {
    list.reset();
}

std::int32_t MatchBackward(const std::uint8_t* text, std::int32_t b, const std::uint8_t* pattern,
                           std::int32_t n, std::int32_t t0, std::uint16_t* length) {
    if (n <= 0) return -1;
    const auto& fold = FoldTable();
    // The pattern's last code is compared first, always by its fold, never as a wildcard.
    const std::int32_t first = fold[pattern[n - 1]];
    // An ignorable code there would match the points and the record's end: nothing to look for.
    if (first == 0) return -1;
    for (std::int32_t t = t0; t >= b; --t) {
        if (fold[text[t]] != first) continue;
        std::int32_t q = n - 2;
        std::int32_t p = t - 1;
        bool matched = false;
        for (;;) {
            if (q < 0) {
                matched = true;
                break;
            }
            // A star that ends the pattern in reading order stands for the empty run: nothing
            // more has to follow, not even when the record ends here.
            if (q == 0 && pattern[0] == kSearchAnyRun) {
                matched = true;
                break;
            }
            if (p < b) break;
            const std::int32_t x = fold[text[p]];
            if (x == 0) {
                --p;
                continue;
            }
            if (pattern[q] == kSearchAnyRun) {
                // The part before the star, matched from p down; no lower candidate can do
                // better, so its failure ends the search in this range.
                std::uint16_t partLength = 0;
                const std::int32_t part = MatchBackward(text, b, pattern, q, p, &partLength);
                if (part < 0) return -1;
                if (length) *length = std::uint16_t((t - part) + partLength);
                return t;
            }
            if (pattern[q] == kSearchAnyOne || fold[pattern[q]] == x) {
                --q;
                --p;
                continue;
            }
            break;
        }
        if (!matched) continue;
        // The points right below the match (those of its last letter in reading order) belong
        // to it.
        p = SkipIgnorable(text, b, p, fold);
        if (length) *length = std::uint16_t(t - p);
        return t;
    }
    return -1;
}

std::uint16_t SearchChunk(const std::uint8_t* text, std::size_t textLength, std::uint32_t start,
                          const std::uint8_t* pattern, std::uint16_t* length, bool* failed) {
    std::int32_t n = 0;
    while (pattern[n] != 0) ++n;
    RecordSpanList spans = SplitRecords(text, textLength, failed);
    std::int32_t found = -1;
    for (const RecordSpan* span = spans.get(); span && found < 0; span = span->next.get()) {
        if (span->end < start) continue;
        std::int32_t highest = span->end - 1;
        if (span->start < start) {
            // The span holds the start; on its header bytes nothing of it remains. A start on a
            // record's style byte (offset 0 above all) takes the whole record.
            if (start < std::uint32_t(span->start) + 2) continue;
            highest = std::int32_t(start);
        }
        if (highest >= std::int32_t(textLength)) highest = std::int32_t(textLength) - 1;
        found = MatchBackward(text, span->start + 2, pattern, n, highest, length);
    }
    FreeRecordSpans(std::move(spans));
    return found < 0 ? 0 : std::uint16_t(found);
}
