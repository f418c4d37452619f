/*
 * Turns mouse positions into stored code offsets and keeps the selection as an anchor and a focus
 * in pane->selection. CodeAtPoint first finds the line drawn at y: LineAtRow repeats the topRow
 * walk and then steps down by line heights. CodeInLine then measures that line with its style's
 * font to find the code under x. The selection is copied through SelectedUnicode. It is painted by
 * borrowing PaintHit: the hit offsets are swapped for each record's selected range and then
 * restored.
 */
#include "textpane/selection.h"

#include <algorithm>

#include "textpane/copy_text.h"
#include "textpane/font_cache.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"

namespace {

// Passed to FitCodes as the width limit when the body's full width is wanted.
constexpr std::uint32_t kMeasureLimit = 0x7FFF;

// The index of the line drawn in row y, clamped to the rows drawn; none without lines.
std::optional<std::uint16_t> LineAtRow(const TextPane& pane, std::int32_t y) {
    // Skips the lines scrolled above topRow, adding up their rows.
    std::int32_t rows = 0;
    std::uint16_t index = 0;
    while (index < pane.lineCount && pane.lines[index].style != 0 && rows < pane.topRow) {
        rows += RowsOf(pane.lines[index]);
        ++index;
    }
    std::int32_t top = pane.top;
    // When the skipped rows overshoot topRow, the last skipped line's remaining row is already on
    // screen, so the drawing starts one line height lower.
    if (rows > pane.topRow && index > 0) top += pane.lines[index - 1].height;
    std::int32_t room = pane.height - (top - pane.top);
    std::optional<std::uint16_t> last;
    for (; index < pane.lineCount; ++index) {
        const LineEntry& line = pane.lines[index];
        // Stops at the end of the table or at the first line that does not fit whole in the
        // remaining height.
        if (line.style == 0 || line.height > room) break;
        // Rule lines are never returned. A point on a rule takes the text line above it, or the
        // next one below when the rule comes first. A point below every drawn line falls through
        // to the last text line drawn.
        if (!IsRuleStyle(line.style)) last = index;
        const std::int32_t bottom = top + line.height * RowsOf(line);
        if (y < bottom && last) return last;
        top = bottom;
        room -= line.height * RowsOf(line);
    }
    return last;
}

std::size_t CodeInLine(TextPane& pane, const LineEntry& line, std::int32_t x) {
    const std::uint8_t* text = pane.text.get();
    const bool rightToLeft = (line.style & kStyleRightToLeft) != 0;
    const std::size_t bodyEnd = std::size_t(line.start) + line.length;
    // The first-word column stands right of a right-to-left body, left of a left-to-right one.
    if (line.firstWordWidth != 0 && rightToLeft && x >= line.x + line.width) {
        // A point right of a right-to-left body, in its first-word column, maps to the last stored
        // code of the record.
        return RecordEnd(text, pane.textLength, bodyEnd) - 1;
    }
    if (line.firstWordWidth != 0 && !rightToLeft && x < line.x) return line.start;
    if (line.length == 0) return line.start;
    // The line's style font must be selected so that the widths match the drawing; the previous
    // font comes back before the return.
    const FontHandle kept = SelectStyle(&pane, line.style);
    // Fills pane.widths for the line's codes, which FitCodes reads next.
    MeasuredWidths(&pane, text + line.start, line.length);
    // A right-to-left body is drawn from its right edge leftwards: its codes start where their
    // widths, laid from that edge, end.
    std::int32_t left = line.x;
    // For example, with line.x 10, width 200 and a body of 150, the body starts at x 60.
    if (rightToLeft) {
        left +=
            line.width - FitCodes(pane.widths, text + line.start, kMeasureLimit, line.length).width;
    }
    // A point left of the body fits no codes and takes the line's first code.
    const RunFit fit =
        x < left ? RunFit{0, 0}
                 : FitCodes(pane.widths, text + line.start, std::uint32_t(x - left), line.length);
    pane.surface->SelectObject(kept);
    // Clamped to the body's last code, so a point past its far edge takes that code.
    return std::min(std::size_t(line.start) + std::size_t(fit.count), bodyEnd - 1);
}

}  // namespace

std::optional<std::size_t> CodeAtPoint(TextPane* pane, std::int32_t x, std::int32_t y) {
    if (!pane || !pane->text || !pane->lines || pane->lineCount == 0) return std::nullopt;
    const std::optional<std::uint16_t> index = LineAtRow(*pane, y);
    if (!index) return std::nullopt;
    const std::size_t offset = CodeInLine(*pane, pane->lines[*index], x);
    // Rejects an offset past the text or one that lands on a record's NUL.
    if (offset >= pane->textLength || pane->text[offset] == 0) return std::nullopt;
    return offset;
}

void SelectCodes(TextPane* pane, std::optional<std::size_t> anchor,
                 std::optional<std::size_t> focus) {
    if (!pane) return;
    if (!anchor || !focus) {
        pane->selection = {};
        return;
    }
    // Offsets are kept as 16-bit values.
    pane->selection = {std::uint16_t(*anchor), std::uint16_t(*focus), true};
}

// Uses the first code read in the first non-empty, non-rule record and the last code read in the
// last one. For example, a right-to-left record with codes 4 to 8 gives first 8 and last 4. With
// no such record both stay none, so the selection is dropped and the result is false.
bool SelectAllCodes(TextPane* pane) {
    if (!pane || !pane->text) return false;
    const std::uint8_t* text = pane->text.get();
    std::optional<std::size_t> first, last;
    for (std::size_t at = 0; at < pane->textLength;) {
        const RecordSpan r = RecordFrom(text, pane->textLength, at);
        if (r.style >= pane->textLength) break;
        if (!IsRuleRecordStyle(text[r.style]) && r.codes < r.end) {
            // A right-to-left record reads from its last stored code to its first.
            const bool rightToLeft = (text[r.style] & kStyleRightToLeft) != 0;
            if (!first) first = rightToLeft ? r.end - 1 : r.codes;
            last = rightToLeft ? r.codes : r.end - 1;
        }
        at = r.end + 1;
    }
    SelectCodes(pane, first, last);
    return pane->selection.active;
}

bool ClearSelection(TextPane* pane) {
    if (!pane || !pane->selection.active) return false;
    pane->selection = {};
    return true;
}

std::string SelectionText(const TextPane& pane, Punctuation punctuation) {
    // Without an active selection or without text, the result is empty.
    if (!pane.selection.active || !pane.text) return {};
    return SelectedUnicode(pane.text.get(), pane.textLength, pane.selection.anchor,
                           pane.selection.focus, punctuation);
}

void PaintSelection(TextPane* pane) {
    if (!pane || !pane->selection.active || !pane->text) return;
    // Each record's part of the selection is one stored range: it is drawn as a hit would be.
    const std::uint16_t keptStart = pane->hitStart;
    const std::uint16_t keptEnd = pane->hitEnd;
    ForEachSelectedRange(pane->text.get(), pane->textLength, pane->selection.anchor,
                         pane->selection.focus, [&](std::size_t start, std::size_t end) {
                             // Skips ranges that would paint nothing.
                             if (start >= end) return;
                             pane->hitStart = std::uint16_t(start);
                             pane->hitEnd = std::uint16_t(end);
                             PaintHit(pane);
                         });
    pane->hitStart = keptStart;
    pane->hitEnd = keptEnd;
}
