#include "textpane/top_code.h"

#include <algorithm>

#include "textpane/layout.h"
#include "textpane/pane.h"

namespace {

// Whether the line holds the stored code: within its body, or the code it starts at (a rule, a
// first-word column, an empty body).
bool Holds(const LineEntry& line, std::uint16_t code) {
    if (line.start == code) return true;
    return line.length != 0 && line.start < code && code < std::uint32_t(line.start) + line.length;
}

}  // namespace

std::optional<std::uint16_t> TopCode(const TextPane& pane) {
    if (pane.topRow == 0 || !pane.lines) return std::nullopt;
    // The first line drawn: a topRow on a paragraph's gap row gives the line below the gap.
    std::int32_t rows = 0;
    std::uint16_t index = 0;
    while (index < pane.lineCount && pane.lines[index].style != 0 && rows < pane.topRow) {
        rows += RowsOf(pane.lines[index]);
        ++index;
    }
    if (index >= pane.lineCount || pane.lines[index].style == 0) return std::nullopt;
    const LineEntry& line = pane.lines[index];
    // Right-to-left text is stored in display order: the line's last stored code is read first.
    if (line.length != 0 && (line.style & kStyleRightToLeft) != 0)
        return std::uint16_t(line.start + line.length - 1);
    return line.start;
}

std::optional<std::int32_t> RowOfCode(const TextPane& pane, std::uint16_t code) {
    if (!pane.lines) return std::nullopt;
    std::int32_t rows = 0;
    for (std::uint16_t i = 0; i < pane.lineCount && pane.lines[i].style != 0; ++i) {
        if (Holds(pane.lines[i], code)) return rows;
        rows += RowsOf(pane.lines[i]);
    }
    return std::nullopt;
}

bool ScrollToCode(TextPane* pane, std::uint16_t code) {
    const std::optional<std::int32_t> row = pane ? RowOfCode(*pane, code) : std::nullopt;
    if (!row) return false;
    // Near the end of the text the last page stays full: the code is then drawn lower.
    pane->topRow = std::uint16_t(std::min<std::int32_t>(*row, pane->maxTopRow));
    return true;
}
