#pragma once
// Matching the search string in a chunk text. The book's records are right-to-left and hold their
// codes in display order, so reading runs from a record's highest offset down to its lowest: the
// match walks the text backwards against the pattern's codes taken from its last one.

#include <cstddef>
#include <cstdint>

#include "core/memory.h"

inline constexpr std::uint8_t kSearchAnyRun = '*';
inline constexpr std::uint8_t kSearchAnyOne = '?';

// What a code compares as. Letters with an inner point and the combined letter forms fold to
// their plain letter, points fold to 0 (ignorable: skipped between matched codes), space, digits
// and punctuation to themselves. Codes the book never holds (1 to 15, 124 to 255) fold to values
// of their own that no other code shares.
std::int32_t SearchFold(std::uint8_t code);

// One record of a chunk text: the offset of its style byte and of the 0 that ends it. The codes
// occupy start + 2 up to end - 1.
struct RecordSpan;
struct RecordSpanDeleter {
    void operator()(RecordSpan* span) const noexcept;
};
using RecordSpanList = std::unique_ptr<RecordSpan, RecordSpanDeleter>;

struct RecordSpan {
    RecordSpanList next;
    std::uint16_t start = 0;
    std::uint16_t end = 0;
};

// The records of text (length bytes readable), in order; none when the text begins with a 0
// style byte. A record that runs past length ends there. Nodes come from AllocOrQuit: when it
// fails, *failed (when given) is set and the list built so far is returned.
RecordSpanList SplitRecords(const std::uint8_t* text, std::size_t length, bool* failed = nullptr);

// Frees the nodes one by one (no recursion however long the list is).
void FreeRecordSpans(RecordSpanList list);

// Looks for the pattern (n codes) in text between the lowest position b and the highest t0, both
// inclusive, trying candidates from t0 down. Returns the match's highest position, or -1. On a
// match, *length (when given) receives the codes from there down to the match's lowest byte,
// which takes in the points stored right below the match.
std::int32_t MatchBackward(const std::uint8_t* text, std::int32_t b, const std::uint8_t* pattern,
                           std::int32_t n, std::int32_t t0, std::uint16_t* length);

// Searches a chunk text for the pattern from offset start downward in reading order: the rest of
// the record holding start, then every later record whole. Returns the found offset, or 0; on a
// hit *length is written. *failed (when given) is set when memory ran out.
std::uint16_t SearchChunk(const std::uint8_t* text, std::size_t textLength, std::uint32_t start,
                          const std::uint8_t* pattern, std::uint16_t* length,
                          bool* failed = nullptr);
