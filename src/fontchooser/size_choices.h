#pragma once
// The font chooser's size list: the fixed choices with the stored size put in its place, which
// entry starts selected, and the size an entry's text stands for.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Font heights in pixels, as the pane's font request takes them.
inline constexpr std::array<std::int32_t, 14> kSizeChoices{10, 11, 12, 14, 16, 18, 20,
                                                           22, 24, 26, 28, 32, 52, 72};

struct SizeList {
    std::vector<std::u16string> entries;  // decimal texts, top first
    int selection = -1;                   // -1: nothing selected
};

// The choices as text. A stored size that is not 0 and not a choice is put in front of the first
// larger choice (a size above the largest is left out); a size that is not 0 selects the first
// entry that begins with its text, so a size left out selects nothing.
SizeList BuildSizeList(std::int32_t storedSize);

// The size an entry's text stands for: its decimal digits, with a leading '-' kept as the sign.
// An empty text gives 0.
std::int32_t ParseSizeText(const std::u16string& text);

// The size one zoom step from size gives: step > 0 the first choice larger than size, step < 0 the
// last choice smaller. Size 0 (the platform's default) counts as defaultHeight, the height that
// default has in pixels. A size that is not a choice steps to its neighbour in the list; at either
// end of the list the size stays as it is.
std::int32_t StepSizeChoice(std::int32_t size, int step, std::int32_t defaultHeight);

// Decimal text of a number.
std::u16string DecimalText(std::int32_t value);
