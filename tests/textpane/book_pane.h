#pragma once
// What the whole-book tests share: the pane settings they lay the book out with (Ezra SIL at
// 18 px, which has glyphs for every letter and point the book uses) and a pane's line table.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "textpane/pane.h"

inline PaneSettings BookPaneSettings(std::int32_t layout) {
    PaneSettings settings{};
    const char16_t face[] = u"Ezra SIL";
    std::copy(std::begin(face), std::end(face), settings.faceName);
    settings.fontSize = 18;
    settings.FontAsciiBase = layout;
    return settings;
}

// The line table of a laid-out pane, its ending entry included, field by field, then its row
// count, largest top row and top row.
inline std::vector<std::array<std::uint32_t, 7>> LineTable(const TextPane& pane) {
    std::vector<std::array<std::uint32_t, 7>> table;
    for (std::uint32_t i = 0; i <= pane.lineCount; ++i) {
        const LineEntry& line = pane.lines[i];
        table.push_back({line.start, line.length, line.x, line.firstWordWidth, line.width,
                         line.height, line.style});
    }
    table.push_back({pane.rowCount, pane.maxTopRow, pane.topRow, 0, 0, 0, 0});
    return table;
}
