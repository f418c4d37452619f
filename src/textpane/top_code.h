#pragma once
// The place a pane is read at, held across a new layout: the text offset of the code read first on
// its top row. A new font breaks the lines elsewhere, so the row number alone would show another
// passage; the code finds the line that holds it in the new layout.

#include <cstdint>
#include <optional>

struct TextPane;

// The code read first on the first line drawn (a rule's or a one-word paragraph's first stored
// code). None at the first row, where the pane is at the head of its text, and without lines.
std::optional<std::uint16_t> TopCode(const TextPane& pane);

// The first row of the first line that holds code; none when no line holds it.
std::optional<std::int32_t> RowOfCode(const TextPane& pane, std::uint16_t code);

// Sets topRow to the first row of the first line that holds code, or to maxTopRow when that is
// lower: a line in the last page's reach is drawn on a full last page, lower than the top. False,
// topRow unchanged, when no line holds it.
bool ScrollToCode(TextPane* pane, std::uint16_t code);
