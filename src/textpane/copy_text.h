#pragma once
// Stored codes back to Unicode text in reading order, as a person would type it: for copying a
// selection out of a pane. The result does not depend on the character layout or the Reverse
// option, which only change how codes are shown.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "textpane/punctuation.h"

// One record's codes, in their stored order, as UTF-8 in reading order. A right-to-left record's
// codes stand in display order: they are turned back, numbers keep their own order, brackets get
// their reading-order shape, and each letter comes before the points it carries (letters with
// dagesh, shin and sin dots decomposed, marks in canonical order, so the text is in NFC).
std::string CodesToUnicode(const std::uint8_t* codes, std::size_t count, bool rightToLeft,
                           Punctuation punctuation = Punctuation::Ascii);

// A place in a text buffer of records: the stored offset of a code.
struct CodeRange {
    std::size_t start;  // first stored offset
    std::size_t end;    // one past the last
};

// The span [first code, last code + 1) of the letter (with its points) or other character whose
// code is at offset, within its record. An offset on a point code goes to the letter that
// carries it. Offsets out of the text or on a record's NUL give an empty span there.
CodeRange ClusterAt(const std::uint8_t* text, std::size_t length, std::size_t offset);

// The text between two codes of a buffer of records, both included, in reading order whichever
// comes first: each record's part converted by CodesToUnicode, records joined by newlines and
// rule records left out. Offsets are stored offsets of codes (not of style or indent bytes).
// Scripture punctuation applies to every record but titles (style 0xDC), which are headings.
std::string SelectedUnicode(const std::uint8_t* text, std::size_t length, std::size_t anchor,
                            std::size_t focus, Punctuation punctuation = Punctuation::Ascii);

// Calls visit(start, end) with the stored range of each record's selected part, in buffer order;
// the selection between two codes is contiguous within each record.
template <typename Visit>
void ForEachSelectedRange(const std::uint8_t* text, std::size_t length, std::size_t anchor,
                          std::size_t focus, Visit visit);

// Record bounds: the style byte's offset and the codes [codes, end) with end on the NUL.
struct RecordSpan {
    std::size_t style;
    std::size_t codes;
    std::size_t end;
};

// The record that holds offset, or none (style == length) when offset lies in no record.
RecordSpan RecordAround(const std::uint8_t* text, std::size_t length, std::size_t offset);

// The record that starts at offset (its style byte); codes == end for an empty record.
RecordSpan RecordFrom(const std::uint8_t* text, std::size_t length, std::size_t offset);

constexpr bool IsRuleRecordStyle(std::uint8_t style) {
    return (style & 7) == 7;
}

template <typename Visit>
void ForEachSelectedRange(const std::uint8_t* text, std::size_t length, std::size_t anchor,
                          std::size_t focus, Visit visit) {
    const RecordSpan a = RecordAround(text, length, anchor);
    const RecordSpan b = RecordAround(text, length, focus);
    if (a.style >= length || b.style >= length) return;
    const CodeRange ca = ClusterAt(text, length, anchor);
    const CodeRange cb = ClusterAt(text, length, focus);
    if (a.style == b.style) {
        visit(std::min(ca.start, cb.start), std::max(ca.end, cb.end));
        return;
    }
    const bool anchorFirst = a.style < b.style;
    const RecordSpan& first = anchorFirst ? a : b;
    const RecordSpan& last = anchorFirst ? b : a;
    const CodeRange& cFirst = anchorFirst ? ca : cb;
    const CodeRange& cLast = anchorFirst ? cb : ca;
    // From the first code to its record's reading end, which in a right-to-left record is its
    // stored start.
    if (text[first.style] & 0x10) {
        visit(first.codes, cFirst.end);
    } else {
        visit(cFirst.start, first.end);
    }
    for (std::size_t at = first.end + 1; at < last.style;) {
        const RecordSpan r = RecordFrom(text, length, at);
        if (r.end >= length) break;
        visit(r.codes, r.end);
        at = r.end + 1;
    }
    if (text[last.style] & 0x10) {
        visit(cLast.start, last.end);
    } else {
        visit(last.codes, cLast.end);
    }
}
