#pragma once
// A pane's text as a screen reader reads it: the whole laid-out text as Unicode in reading order
// (the conversion Copy uses, points included), with the place in it where each laid-out line
// begins and the place of any stored code, so that the caret, the selection and the search hit
// can be told in character offsets of that text.

#include <cstddef>
#include <string>
#include <vector>

struct TextPane;

// A range of UTF-16 offsets in PaneReading::text.
struct ReadingRange {
    std::size_t start = 0;
    std::size_t end = 0;
};

struct PaneReading {
    // Each record converted by CodesToUnicode, records joined by newlines, rules left out.
    std::u16string text;
    // For each line of the pane's table, the offset in text where reading the line begins: for
    // a right-to-left line the reading start of its rightmost code, for a line with a first-word
    // column the start of its paragraph. A rule line stands where the next paragraph begins.
    std::vector<std::size_t> lineStarts;

    struct Record {
        std::size_t codes;  // stored offset of the first code
        std::size_t end;    // stored offset of the NUL
        bool rightToLeft;
        std::size_t base;    // offset in text of the record's reading start
        std::size_t length;  // UTF-16 units of the record's text
    };
    std::vector<Record> records;  // the records that are not rules, in stored order
};

// Reads the pane's text and line table; empty without text.
PaneReading ReadPane(const TextPane& pane);

// The text range of the codes from stored offset anchor to stored offset focus, both included,
// whichever comes first; empty at the text's end when either lies in no record that is read.
ReadingRange ReadingRangeOf(const TextPane& pane, const PaneReading& reading, std::size_t anchor,
                            std::size_t focus);

// The laid-out line that holds text offset at: the last line whose start is at or before it.
std::size_t LineAtOffset(const PaneReading& reading, std::size_t at);

// The pane's first paragraph that is not a rule, as Unicode: the article's title.
std::u16string PaneTitle(const TextPane& pane);

// The line at the top of the pane (the one holding topRow).
std::size_t TopLineIndex(const TextPane& pane);
