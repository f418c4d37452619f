// Drawing runs of codes: glyph by glyph with each point over its letter, or as one centred display
// text; and the fills the pane and the dialogs share.
#include <optional>
#include <string>
#include <utility>

#include "core/hebrew_letters.h"
#include "core/unpointed.h"
#include "core/utf8.h"
#include "textpane/char_tables.h"
#include "textpane/copy_text.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/pane_glyphs.h"

namespace {

constexpr char16_t kHolam128 = 201;
constexpr int kHolamCode = 31;
constexpr std::int32_t kHolamBoxWidth = 3;

std::int32_t AdvanceOfCode(const TextPane& pane, std::uint8_t code) {
    if (!pane.widths || code < kFirstMappedCode || code > 127) return 0;
    return pane.widths[code - kFirstMappedCode];
}

bool IsHolamUnit(char16_t unit, std::int32_t layout) {
    return unit == kHolam || (layout == kLayout128Base && unit == kHolam128);
}

std::int32_t CodesBeforeNul(const std::uint8_t* run, std::int32_t count) {
    std::int32_t n = 0;
    while (n < count && run[n] != 0) ++n;
    return n;
}

bool IsWordCode(std::uint8_t code) {
    return code != kSpaceCode && code != 0;
}

// Tells a surface that keeps its text what the pane's codes [first, end) read as, before their
// glyphs are drawn: the record's reading order and the pane's punctuation, as copying gives them.
// Returns whether the surface was told (codes outside the pane's text are not), so that the
// caller ends the text after the glyphs.
bool BeginActualText(TextPane& pane, const std::uint8_t* first, const std::uint8_t* end) {
    const std::uint8_t* text = pane.text.get();
    if (!pane.surface->KeepsText() || !text || first < text || end <= first ||
        end > text + pane.textLength) {
        return false;
    }
    const std::size_t start = std::size_t(first - text);
    const std::size_t last = std::size_t(end - text) - 1;
    const std::optional<std::u16string> read =
        Utf8ToUtf16(SelectedUnicode(text, pane.textLength, start, last, pane.punctuation));
    if (!read || read->empty()) return false;
    // With the points hidden the page shows bare letters, and its text is bare too.
    if (pane.display && pane.display->options.pointsHidden) {
        pane.surface->BeginActualText(WithoutPoints(*read));
    } else {
        pane.surface->BeginActualText(*read);
    }
    return true;
}

}  // namespace

void DrawRun(TextPane* pane, const std::uint8_t* run, std::int32_t count, const PaneBox& box) {
    const std::int32_t layout = pane->display->options.layout;
    if (layout == kLayoutUnicode || layout == kLayout128Base) {
        DrawGlyphs(pane, run, count, Rect{box.x, box.y, box.x + box.width, box.y + box.height});
    } else {
        DrawCentredRun(pane, run, count, box);
    }
}

void DrawCentredRun(TextPane* pane, const std::uint8_t* run, std::int32_t count,
                    const PaneBox& box) {
    const bool kept = BeginActualText(*pane, run, run + CodesBeforeNul(run, count));
    DrawCentred(*pane->surface, *pane->display, run, count, box);
    if (kept) pane->surface->EndActualText();
}

void DrawGlyphs(TextPane* pane, const std::uint8_t* run, std::int32_t count, const Rect& rect) {
    DrawSurface& surface = *pane->surface;
    const std::int32_t layout = pane->display->options.layout;
    surface.SetBkMode(BkMode::Transparent);
    // The units go to the surface a batch at a time, in drawing order.
    constexpr std::int32_t kBatch = 128;
    DrawSurface::BoxedUnit batch[kBatch];
    std::int32_t queued = 0;
    auto flush = [&] {
        if (queued > 0) surface.DrawBoxedUnits(batch, queued);
        queued = 0;
    };
    auto add = [&](char16_t unit, char16_t shownAs, const Rect& box) {
        if (queued == kBatch) flush();
        batch[queued++] = DrawSurface::BoxedUnit{unit, shownAs, box};
    };
    Rect box{rect.right, rect.top, rect.right, rect.bottom};
    std::int32_t advance = 0;
    // The words are drawn last code first; each is one piece of kept text, so a word's glyphs
    // reach the surface between its begin and its end.
    const bool keepsText = surface.KeepsText();
    bool inWord = false;
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const std::uint8_t code = run[i];
        if (keepsText && !inWord && IsWordCode(code)) {
            std::int32_t first = i;
            while (first > 0 && IsWordCode(run[first - 1])) --first;
            flush();
            inWord = BeginActualText(*pane, run + first, run + i + 1);
        }
        if (!IsPointCode(code)) {
            advance = AdvanceOfCode(*pane, code);
            if (advance == kUnmeasuredWidth) {
                // The codes not drawn yet, this one included, are measured in one go.
                MeasuredWidths(pane, run, i + 1);
                advance = AdvanceOfCode(*pane, code);
            }
            box.left = box.right - advance;
        } else if (code == kHolamCode) {
            box.right = box.left + kHolamBoxWidth;
            advance = kHolamBoxWidth;
        } else {
            // A point is stored just before its letter: back to the box of the glyph just drawn.
            box.right += advance;
        }
        GlyphUnits units = DrawnGlyphUnitsOf(code, pane->display->options);
        GlyphUnits shown = ShownGlyphUnitsOf(code, pane->display->options);
        if (units.second != 0 && IsHolamUnit(units.first, layout)) {
            std::swap(units.first, units.second);  // the letter first, its holam after it
            std::swap(shown.first, shown.second);
        }
        if (units.first != 0) add(units.first, shown.first, box);
        if (units.second != 0) {
            if (IsHolamUnit(units.second, layout)) {
                // The holam stands in a three-pixel box at the letter's upper left.
                const Rect holam{box.left - 2, box.top, box.left + 1, box.bottom};
                advance = kHolamBoxWidth;
                add(units.second, shown.second, holam);
            } else {
                add(units.second, shown.second, box);
            }
        }
        box.right = box.left;
        if (inWord && (i == 0 || !IsWordCode(run[i - 1]))) {
            flush();
            surface.EndActualText();
            inWord = false;
        }
    }
    flush();
}

void DrawCentred(DrawSurface& surface, DisplayContext& display, const std::uint8_t* run,
                 std::int32_t count, const PaneBox& box) {
    const std::int32_t codes = CodesBeforeNul(run, count);
    std::int32_t extra = 0;
    const char16_t* units = ToDisplayText(run, codes, display.conversion, &extra, display.options);
    if (!units) return;
    const char16_t* shown = ToShownText(run, codes, display.shownAs, display.options);
    surface.DrawTextAs(units, shown, codes + extra,
                       Rect{box.x, box.y, box.x + box.width, box.y + box.height});
}

void DrawCentredColoured(DrawSurface& surface, DisplayContext& display, const std::uint8_t* run,
                         std::int32_t count, const PaneBox& box, Colour text, Colour background) {
    const BkMode keptMode = surface.SetBkMode(BkMode::Opaque);
    const Colour keptText = surface.SetTextColor(text);
    const Colour keptBackground = surface.SetBkColor(background);
    DrawCentred(surface, display, run, count, box);
    surface.SetBkMode(keptMode);
    surface.SetTextColor(keptText);
    surface.SetBkColor(keptBackground);
}

void FillPaneRect(DrawSurface& surface, const PaneBox& box, StockBrush brush) {
    surface.FillRect(Rect{box.x, box.y, box.x + box.width, box.y + box.height},
                     surface.GetStockObject(brush));
}

void FillPaneColour(DrawSurface& surface, const PaneBox& box, Colour colour) {
    if (colour == RGB(255, 255, 255) || colour == RGB(0, 0, 0)) {
        FillPaneRect(surface, box, colour == 0 ? StockBrush::Black : StockBrush::White);
        return;
    }
    const BrushHandle brush = surface.CreateSolidBrush(colour);
    if (!brush) return;
    surface.FillRect(Rect{box.x, box.y, box.x + box.width, box.y + box.height}, brush);
    surface.DeleteObject(brush);
}
