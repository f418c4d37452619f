/*
 * Draws a pane's visible rows from its line table and then overlays the search hit. PaintPane
 * finds the entry under topRow and selects that entry's font, setting the paper colour when the
 * palette's paper is not the day paper. It walks the entries while each whole line fits, drawing
 * rules or text lines and counting drawnRows, and then restores the surface's font and colours. It
 * then calls PaintHit when a hit is set and PaintSelection last, so the selection lies over the
 * hit and the hit over the text. PaintHit walks the same rows and hands each line touching the hit
 * to HighlightLine and HighlightRun.
 */
#include "textpane/paint.h"

#include <algorithm>

#include "textpane/pane.h"
#include "textpane/selection.h"

namespace {

// Passed to FitCodes as the width limit when HighlightRun only wants the width of a known count of
// codes.
constexpr std::uint32_t kHighlightMeasureLimit = 0x7FFF;

struct VisibleStart {
    std::uint16_t index;  // first entry drawn
    // Pixel row where the first drawn entry starts.
    std::int32_t y;
    // Pixels left from y to the pane's bottom; each drawn row uses up its line height.
    std::int32_t room;
};

// The entry that topRow falls on. When topRow is the gap row after an entry, drawing starts one
// row lower at the next entry.
VisibleStart FindFirstVisibleRow(TextPane& pane) {
    // Clamps a topRow past the table to maxTopRow; this writes back to the pane.
    if (pane.rowCount < pane.topRow) pane.topRow = pane.maxTopRow;
    std::int32_t rows = 0;
    std::uint16_t index = 0;
    // Stops at the zero-style end entry, at lineCount, or once the counted rows reach topRow. For
    // example, with an entry of 2 rows (a gap) then one of 1 row and topRow 1, it passes the first
    // entry with rows 2, so rows exceed topRow.
    while (index < pane.lineCount && pane.lines[index].style != 0 && rows < pane.topRow) {
        rows += RowsOf(pane.lines[index]);
        ++index;
    }
    if (rows > pane.topRow) {
        // The gap row is as tall as its line, because painting advances twice by line.height for
        // it; so drawing starts that far down with that much less room.
        const std::int32_t gap = pane.lines[index - 1].height;
        return VisibleStart{index, pane.top + gap, pane.height - gap};
    }
    return VisibleStart{index, pane.top, pane.height};
}

bool Visible(const TextPane& pane, std::uint16_t index, std::int32_t room) {
    if (index >= pane.lineCount) return false;
    const LineEntry& line = pane.lines[index];
    // A line that fits only in part is not drawn, and it ends the walk.
    return line.style != 0 && line.height <= room;
}

// Style for the first selection of a pass: a rule (or the table's end) has no font of its own.
int FirstStyleOf(const TextPane& pane, std::uint16_t index) {
    // Past the table, style 1 is used, as for a rule or the end entry.
    if (index >= pane.lineCount) return 1;
    const std::uint8_t style = pane.lines[index].style;
    return style == 0 || IsRuleStyle(style) ? 1 : style;
}

const Palette& ColoursOf(const TextPane& pane) {
    return pane.display ? pane.display->colours : kDayPalette;
}

void Advance(const LineEntry& line, std::int32_t& y, std::int32_t& room) {
    y += line.height;
    room -= line.height;
}

// The first word of a right-to-left line with a column: stored after the body and the spaces
// that follow it, running to the end of the record. (Starting from the spaces, not from the next
// space, keeps a one-word paragraph's word, whose body is empty.)
struct Word {
    std::size_t start;
    std::int32_t count;
};

// Starts after the body (start + length, clamped to textLength) and skips spaces; e.g. start 10,
// length 5 and spaces at 15 and 16 give a word from 17 to the record's end.
Word RightToLeftFirstWord(const TextPane& pane, const LineEntry& line) {
    const std::uint8_t* text = pane.text.get();
    std::size_t at = std::min<std::size_t>(std::size_t(line.start) + line.length, pane.textLength);
    while (at < pane.textLength && text[at] == kSpaceCode) ++at;
    const std::size_t end = RecordEnd(text, pane.textLength, at);
    return Word{at, std::int32_t(end - at)};
}

// The first word of a left-to-right line with a column: the codes at start up to a space.
Word LeftToRightFirstWord(const TextPane& pane, const LineEntry& line) {
    const std::uint8_t* text = pane.text.get();
    std::size_t end = line.start;
    while (end < pane.textLength && text[end] != 0 && text[end] != kSpaceCode) ++end;
    return Word{line.start, std::int32_t(end - line.start)};
}

std::size_t SkipSpaces(const TextPane& pane, std::size_t at) {
    while (at < pane.textLength && pane.text[at] == kSpaceCode) ++at;
    return at;
}

// With no column width, only the body is drawn; otherwise the first word goes in a column of
// firstWordWidth beside the body, cut to the codes that fit it.
void DrawTextLine(TextPane& pane, const LineEntry& line, std::int32_t y) {
    const std::uint8_t* text = pane.text.get();
    const PaneBox body{line.x, y, line.width, line.height};
    if (line.firstWordWidth == 0) {
        DrawRun(&pane, text + line.start, line.length, body);
        return;
    }
    if (line.style & kStyleRightToLeft) {
        const Word word = RightToLeftFirstWord(pane, line);
        const RunFit fit = FitCodes(MeasuredWidths(&pane, text + word.start, word.count),
                                    text + word.start, line.firstWordWidth, word.count);
        // The column lies right of the body and the word is right-aligned in it: with x 10, width
        // 100, firstWordWidth 30 and fit width 20, the word spans 120 to 140.
        DrawRun(&pane, text + word.start, fit.count,
                PaneBox{line.x + line.width + line.firstWordWidth - fit.width, y, fit.width,
                        line.height});
        DrawRun(&pane, text + line.start, line.length, body);
        return;
    }
    const Word word = LeftToRightFirstWord(pane, line);
    const RunFit fit =
        FitRun(*pane.surface, *pane.display, text + word.start, line.firstWordWidth, word.count);
    // Left-to-right, the column is left of the body, from x - firstWordWidth, and the word is
    // centred in fit.width.
    DrawCentredRun(&pane, text + word.start, fit.count,
                   PaneBox{line.x - line.firstWordWidth, y, fit.width, line.height});
    // The body is stored after the word and its spaces, so it starts past both.
    const std::size_t bodyStart = SkipSpaces(pane, word.start + std::size_t(word.count));
    DrawRun(&pane, text + bodyStart, line.length, body);
}

// Draws a one-pixel rule across the row's middle: y 40 and height 16 put it at 48.
void DrawRule(TextPane& pane, const LineEntry& line, std::int32_t y) {
    DrawSurface& surface = *pane.surface;
    const Colour colour = ColoursOf(pane).rule;
    // A non-black rule colour goes through FillPaneColour; black is drawn with the stock black
    // brush, and the brush that was selected before is put back.
    if (colour != kTextBlack) {
        FillPaneColour(surface, PaneBox{line.x, y + line.height / 2, line.width, 1}, colour);
        return;
    }
    const BrushHandle previous = surface.SelectObject(surface.GetStockObject(StockBrush::Black));
    const std::int32_t middle = y + line.height / 2;
    surface.Rectangle(line.x, middle, line.x + line.width, middle + 1);
    surface.SelectObject(previous);
}

void HighlightLine(TextPane& pane, const LineEntry& line, std::int32_t y) {
    const std::uint8_t* text = pane.text.get();
    if (line.firstWordWidth == 0) {
        HighlightRun(&pane, text + line.start, line.length, line.x, y, line);
        return;
    }
    if (line.style & kStyleRightToLeft) {
        // The column's word is shown whole in the hit colours whenever its line is in the hit.
        const Word word = RightToLeftFirstWord(pane, line);
        const RunFit fit = FitCodes(MeasuredWidths(&pane, text + word.start, word.count),
                                    text + word.start, line.firstWordWidth, word.count);
        DrawCentredColoured(*pane.surface, *pane.display, text + word.start, fit.count,
                            PaneBox{line.x + line.width + line.firstWordWidth - fit.width, y,
                                    fit.width, line.height},
                            ColoursOf(pane).hitText, ColoursOf(pane).hitFill);
        HighlightRun(&pane, text + line.start, line.length, line.x, y, line);
        return;
    }
    // Here the column word goes through HighlightRun too, so only its codes that are in the hit
    // are coloured.
    const Word word = LeftToRightFirstWord(pane, line);
    HighlightRun(&pane, text + word.start, word.count, line.x - line.firstWordWidth, y, line);
    const std::size_t bodyStart = SkipSpaces(pane, word.start + std::size_t(word.count));
    HighlightRun(&pane, text + bodyStart, line.length, line.x, y, line);
}

}  // namespace

int PaintPane(TextPane* pane, bool erase) {
    // The text and the line table must both exist before anything is drawn.
    if (!pane || !pane->text || !pane->lines) return -1;
    DrawSurface& surface = *pane->surface;
    // Counts every drawn row, gap rows included.
    pane->drawnRows = 0;
    const VisibleStart start = FindFirstVisibleRow(*pane);

    const Colour keptColour = surface.GetTextColor();
    // Runs drawn as one display text take whatever background mode the surface has: an opaque
    // cell must be the paper's colour (the surface starts on white, the day's paper).
    const Palette& colours = ColoursOf(*pane);
    // The surface's background is changed only when the paper differs from the day's paper, and it
    // is restored after the loop.
    const bool ownPaper = colours.paper != kDayPalette.paper;
    const Colour keptBackground = ownPaper ? surface.SetBkColor(colours.paper) : 0;
    int current = FirstStyleOf(*pane, start.index);
    // Selects the first entry's style and keeps the previous font so that it can be put back after
    // drawing.
    const FontHandle keptFont = SelectStyle(pane, current | kStyleSetColour);
    if (erase) {
        FillPaneColour(surface, PaneBox{pane->left, pane->top, pane->width, pane->height},
                       colours.paper);
    }

    std::int32_t y = start.y;
    std::int32_t room = start.room;
    for (std::uint16_t i = start.index; Visible(*pane, i, room); ++i) {
        const LineEntry& line = pane->lines[i];
        if (IsRuleStyle(line.style)) {
            DrawRule(*pane, line, y);
        } else {
            // The font is selected again only when the style key changes; styles with the same key
            // share a font.
            if (StyleKey(line.style) != StyleKey(current)) {
                SelectStyle(pane, line.style | kStyleSetColour);
            }
            current = line.style;
            DrawTextLine(*pane, line, y);
        }
        Advance(line, y, room);
        ++pane->drawnRows;
        // A gap line takes a second, blank row as tall as itself; room may go negative here, and
        // then Visible ends the loop.
        if (line.style & kStyleGap) {
            Advance(line, y, room);
            ++pane->drawnRows;
        }
    }

    surface.SelectObject(keptFont);
    surface.SetTextColor(keptColour);
    if (ownPaper) surface.SetBkColor(keptBackground);
    // hitStart and hitEnd both 0 mean no hit, so PaintHit is skipped and 0 is returned.
    const int result = pane->hitStart != 0 || pane->hitEnd != 0 ? PaintHit(pane) : 0;
    PaintSelection(pane);
    return result;
}

int PaintHit(TextPane* pane) {
    if (!pane || !pane->text || !pane->lines) return -1;
    const VisibleStart start = FindFirstVisibleRow(*pane);
    int current = FirstStyleOf(*pane, start.index);
    // Unlike PaintPane, the style is selected without kStyleSetColour; HighlightRun sets the hit
    // colours itself.
    const FontHandle keptFont = SelectStyle(pane, current);

    std::int32_t y = start.y;
    std::int32_t room = start.room;
    for (std::uint16_t i = start.index; Visible(*pane, i, room); ++i) {
        const LineEntry& line = pane->lines[i];
        // The test includes both ends, so a line that only touches the range still goes to
        // HighlightLine, and HighlightRun then finds nothing to colour.
        const bool inHit = !IsRuleStyle(line.style) && line.start <= pane->hitEnd &&
                           LineShownEnd(*pane, line) >= pane->hitStart;
        if (inHit) {
            if (StyleKey(line.style) != StyleKey(current)) SelectStyle(pane, line.style);
            current = line.style;
            HighlightLine(*pane, line, y);
        }
        Advance(line, y, room);
        // Gap rows move y as in PaintPane but are not counted here.
        if (line.style & kStyleGap) Advance(line, y, room);
    }

    pane->surface->SelectObject(keptFont);
    return 0;
}

void HighlightRun(TextPane* pane, const std::uint8_t* run, std::int32_t count, std::int32_t x,
                  std::int32_t y, const LineEntry& line) {
    if (!pane || !pane->text) return;
    DrawSurface& surface = *pane->surface;
    // The returned table is not used; FitCodes below reads pane->widths.
    MeasuredWidths(pane, run, count);
    std::int32_t runOffset = std::int32_t(run - pane->text.get());
    // before is the number of the run's codes ahead of the hit; when it is negative, the hit began
    // before the run, so the run's start is already in the hit.
    const std::int32_t before = std::int32_t(pane->hitStart) - runOffset;
    if (before >= 0) {
        if (before > count) return;
        // Moves x past the codes before the hit.
        x += FitCodes(pane->widths, run, kHighlightMeasureLimit, before).width;
        run += before;
        count -= before;
        runOffset += before;
    }
    // Cuts the run at hitEnd. Example: run at offset 100 with 20 codes and hit [105, 112): before
    // 5, 15 codes are left, and min(15, 7) colours codes 105 to 111.
    count = std::min(count, std::int32_t(pane->hitEnd) - runOffset);
    if (count <= 0) return;
    const std::int32_t w = FitCodes(pane->widths, run, kHighlightMeasureLimit, count).width;

    // The hit's box (yellow by day) reaches one pixel above and below the row.
    const Palette& colours = ColoursOf(*pane);
    // The brush is made for this fill and deleted after drawing; the text and background colours
    // are restored first.
    const BrushHandle fill = surface.CreateSolidBrush(colours.hitFill);
    surface.FillRect(Rect{x, y - 1, x + w, y + line.height + 1}, fill);
    const Colour keptText = surface.SetTextColor(colours.hitText);
    const Colour keptBackground = surface.SetBkColor(colours.hitFill);
    DrawRun(pane, run, count, PaneBox{x, y, w, line.height});
    surface.SetTextColor(keptText);
    surface.SetBkColor(keptBackground);
    surface.DeleteObject(fill);
}
