#include "search/found_banner.h"

#include "textpane/font_cache.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"

namespace {

constexpr int kBannerStyle = 0x302;  // key 2 (small), with the style's text colour

// The codes of the record whose style byte is at offset at, up to its 0 (or the text's end).
TitleRun RunOfRecord(const std::uint8_t* text, std::size_t length, std::size_t at) {
    const std::size_t codes = at + 2;
    const std::size_t end = RecordEnd(text, length, codes);
    return TitleRun{text + codes, std::int32_t(end - codes), 0};
}

// Fits a run into the pane's width. When it is wider, the banner keeps its first codes in reading
// order: a right-to-left record stores them last, so there the cut drops the first stored codes
// instead, and never between a letter and its points, which are stored before it.
void FitTitleRun(TextPane& pane, TitleRun& run) {
    DrawSurface& surface = *pane.surface;
    const RunFit whole = FitRun(surface, *pane.display, run.codes, pane.width, run.count);
    // The record's style byte stands two bytes before its codes.
    const bool rightToLeft = (run.codes[-2] & kStyleRightToLeft) != 0;
    if (!rightToLeft || whole.count >= run.count) {
        run.count = whole.count;
        run.width = whole.width;
        return;
    }
    for (std::int32_t cut = 1; cut < run.count; ++cut) {
        if (!HasAdvance(run.codes[cut - 1])) continue;  // a point of the code at cut
        const std::int32_t rest = run.count - cut;
        const RunFit fit = FitRun(surface, *pane.display, run.codes + cut, pane.width, rest);
        if (fit.count >= rest) {
            run.codes += cut;
            run.count = rest;
            run.width = fit.width;
            return;
        }
    }
    run.count = 0;
    run.width = 0;
}

void DrawLine(TextPane& pane, const TitleRun& run, Rect& inner, std::int32_t h) {
    const std::int32_t w = inner.right - inner.left;
    const PaneBox box{inner.left + (w - run.width) / 2, inner.top, run.width, h};
    const Palette& colours = pane.display->colours;
    DrawCentredColoured(*pane.surface, *pane.display, run.codes, run.count, box, colours.bannerText,
                        colours.bannerFill);
    inner.top += h;
}

}  // namespace

void ReadTitles(const std::uint8_t* text, std::size_t length, TitleRun* title, TitleRun* subtitle) {
    if (title) *title = TitleRun{};
    if (subtitle) *subtitle = TitleRun{};
    if (!text || length < 2) return;
    std::size_t at = 0;
    if (text[0] == kTitleStyle) {
        const TitleRun run = RunOfRecord(text, length, 0);
        if (title) *title = run;
        at = std::size_t(run.codes - text) + std::size_t(run.count) + 1;
    }
    if (at + 2 <= length && text[at] == kSubtitleStyle && subtitle)
        *subtitle = RunOfRecord(text, length, at);
}

void DrawFrames(DrawSurface& surface, Rect& rect, Colour colour, std::int32_t count) {
    const PenHandle pen = surface.CreatePen(colour);
    const PenHandle kept = pen ? surface.SelectObject(pen) : PenHandle{};
    for (std::int32_t i = 0; i < count; ++i) {
        if (pen) surface.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        ++rect.left;
        ++rect.top;
        --rect.right;
        --rect.bottom;
    }
    if (pen) {
        surface.SelectObject(kept);
        surface.DeleteObject(pen);
    }
}

void DrawFoundBanner(TextPane* pane) {
    if (!pane || !pane->surface || !pane->display) return;
    TitleRun title;
    TitleRun subtitle;
    ReadTitles(pane->text.get(), pane->textLength, &title, &subtitle);
    if (title.count == 0 && subtitle.count == 0) return;

    DrawSurface& surface = *pane->surface;
    const FontHandle keptFont = SelectStyle(pane, kBannerStyle);
    const std::int32_t n = title.count > 0 && subtitle.count > 0 ? 2 : 1;
    const std::int32_t h = surface.GetTextMetrics().tmHeight;
    const BkMode keptMode = surface.SetBkMode(BkMode::Opaque);

    for (TitleRun* run : {&title, &subtitle}) {
        if (run->count > 0) FitTitleRun(*pane, *run);
    }
    const std::int32_t m = title.width > subtitle.width ? title.width : subtitle.width;
    std::int32_t outerWidth = m + 2 * h + 8;
    if (outerWidth > pane->width) outerWidth = pane->width;
    Rect rect;
    rect.left = pane->left + (pane->width - outerWidth) / 2;
    rect.right = rect.left + outerWidth;
    rect.top = pane->top + pane->height - h * n - 12;
    rect.bottom = pane->top + pane->height - 2;

    // By day: red, white and blue frames around red on yellow.
    const Palette& colours = pane->display->colours;
    DrawFrames(surface, rect, colours.bannerOuter, 2);
    DrawFrames(surface, rect, colours.bannerMiddle, 1);
    DrawFrames(surface, rect, colours.bannerInner, 2);
    const BrushHandle fill = surface.CreateSolidBrush(colours.bannerFill);
    if (fill) {
        surface.FillRect(rect, fill);
        surface.DeleteObject(fill);
    }
    if (title.count > 0) DrawLine(*pane, title, rect, h);
    if (subtitle.count > 0) DrawLine(*pane, subtitle, rect, h);

    if (keptFont) surface.SelectObject(keptFont);
    surface.SetBkMode(keptMode);
}
