/*
 * Creates, lays out and paints the main window's two text panes and keeps their scroll bars in
 * step. HandleCreate runs first: command strip, surface, the lower pane with both bars, then the
 * upper pane, filled from the saved article and rows. RelayoutPanes later derives every pane and
 * bar rectangle from the window size and the Bottom fraction. The upper pane is redrawn only when
 * its TopPaneDrawn snapshot differs or erasing is asked for; the lower pane is drawn over a
 * freshly filled frame.
 */
#include "app/main_window.h"

#include <algorithm>
#include <iterator>

#include "app/commands.h"
#include "app/event_codes.h"
#include "app/history.h"
#include "app/navigation.h"
#include "settings/flags.h"
#include "textpane/paint.h"
#include "textpane/scroll.h"

namespace {

constexpr std::uint16_t kPaneLineCapacity = 100;

std::int32_t ScrollBarWidth(AppState& app) {
    return app.Services ? app.Services->VerticalScrollBarWidth() : 0;
}

std::int32_t CommandBarHeight(AppState& app) {
    return app.Services ? app.Services->CommandBarHeight() : 0;
}

// The client rectangle less the command strip and, where they fit, the gutters.
Rect UpperPaneRect(AppState& app) {
    // Example: a 240 by 320 client area, a 26-pixel strip and gutter 4 give left 4, top 30, right
    // 232, bottom 312; a gutter too wide for a side leaves that side untrimmed.
    Rect r = app.Services->ClientRect();
    const std::int32_t g = app.SurroundingGutter;
    r.top += CommandBarHeight(app);
    if (2 * g < r.bottom - r.top) {
        r.top += g;
        r.bottom -= 2 * g;
    }
    if (2 * g < r.right - r.left) {
        r.left += g;
        r.right -= 2 * g;
    }
    return r;
}

void CreateScrollBars(AppState& app) {
    WindowServices& services = *app.Services;
    const Rect& region = app.BottomRegion;
    // Both bars start at the lower region's right and top edges; RelayoutPanes moves them into
    // place. A bar's id is stored only when it was created.
    if (services.CreateScrollBar(ScrollBarId::Bottom, region.right, region.top))
        app.BottomScrollBar = ScrollBarId::Bottom;
    if (services.CreateScrollBar(ScrollBarId::Top, region.right, region.top))
        app.TopScrollBar = ScrollBarId::Top;
    app.ActiveScrollBar = app.TopScrollBar;
}

// Steps that need the upper pane: its text at the saved row, the commentary at its saved row.
void FillPanes(AppState& app) {
    std::size_t length = 0;
    Owned<std::uint8_t> text = LoadAppChunk(app, app.Lesson, &length);
    if (!text) {
        ShowResourceNotFound(WindowHandle::MainWindow);
        return;
    }
    LayoutPane(app.TopPane.get(), std::move(text), length);
    // The saved rows are set only after the text is laid out and the commentary loaded.
    app.TopPane->topRow = app.LastPosition;
    LoadCommentary(app, WindowHandle::MainWindow);
    if (app.BottomPane) app.BottomPane->topRow = app.BottomSectionLastPosition;
    UpdateScrollBars(app);
}

void MoveScrollBar(AppState& app, ScrollBarId bar, std::int32_t x, std::int32_t y,
                   std::int32_t width, std::int32_t height) {
    if (bar != ScrollBarId::None) app.Services->MoveScrollBar(bar, x, y, width, height);
}

}  // namespace

void HandleCreate(AppState& app) {
    WindowServices& services = *app.Services;
    app.MainWindow = true;
    app.CommandBarWindow = services.CreateCommandBar();
    app.Surface = services.GetMainSurface();
    SyncDisplayOptions(app);

    const Rect r = UpperPaneRect(app);
    app.BottomRegion.left = r.left;
    app.BottomRegion.right = r.right;
    // The radio mark goes to 400 plus the Bottom code, so a half (12) checks item 412.
    services.CheckMenuRadioItem(kCmdBottomFirst, kCmdBottomLast,
                                static_cast<std::uint32_t>(app.BottomSection) + kCmdBottomBase);
    ShowHistoryItems(app);

    app.BottomPane = CreatePane(app.Surface, &app.Display, &app.BottomRegion, app.PaneSettings,
                                kPaneLineCapacity);
    if (app.BottomPane) CreateScrollBars(app);

    app.TopPane = CreatePane(app.Surface, &app.Display, &r, app.PaneSettings, kPaneLineCapacity);
    if (app.TopPane) FillPanes(app);

    SetMenuCheck(app, true, kCmdReverse, IsReversed(app.Flags));
    SetMenuCheck(app, true, kCmdPoints, app.ShowPoints);
    SetMenuCheck(app, true, kCmdNight, app.Night != 0);
    if (app.Night) services.UseColours(app.Display.colours);
    if (app.Hooks.updateBookmarkCheck) app.Hooks.updateBookmarkCheck(app);
}

// The tens digit is the numerator, the units digit the denominator: code 23 with h 300 gives 300 *
// 2 / 3 = 200, and code 1 gives 0. The product is formed in 64 bits so a large h cannot overflow.
std::int32_t BottomHeight(const AppState& app, std::int32_t h) {
    const std::int32_t tens = app.BottomSection / 10;
    const std::int32_t units = app.BottomSection % 10;
    if (units == 0) return 0;  // the start-up corrections never let such a code through
    return static_cast<std::int32_t>(std::int64_t{h} * tens / units);
}

// A size word holds the width in its low 16 bits and the height in its high 16, so 0x014000F0 is
// 240 by 320; kRememberedSize reuses LastSize instead.
void RelayoutPanes(AppState& app, std::uint32_t sizeWord) {
    if (sizeWord != kRememberedSize) {
        app.LastSize.width = static_cast<std::int32_t>(sizeWord & 0xFFFF);
        app.LastSize.height = static_cast<std::int32_t>(sizeWord >> 16);
    }
    const std::int32_t g = app.SurroundingGutter;
    std::int32_t w = app.LastSize.width;
    std::int32_t h = app.LastSize.height;
    if (2 * g < w) w -= 2 * g;
    if (2 * g < h) h -= 2 * g;

    if (app.Services) {
        const Rect outer = app.Services->WindowRect();
        const std::int32_t outerHeight = outer.bottom - outer.top;
        const std::int32_t outerWidth = outer.right - outer.left;
        app.DialogHeight = 2 * g < outerHeight ? outerHeight - 3 * g : outerHeight;
        app.DialogWidth = 2 * g < outerWidth ? outer.right - 2 * g : outer.right;
    }

    TextPane* top = app.TopPane.get();
    if (!top) return;
    h -= CommandBarHeight(app);
    // Example: height 320 and gutter 4 leave 312, less a 26-pixel strip 286; a half (12) gives b
    // 143, topHeight 141 and a lower region starting 144 rows below the upper pane's top.
    const std::int32_t b = BottomHeight(app, h);
    const std::int32_t s = ScrollBarWidth(app);
    const std::int32_t paneWidth = w - s;
    const std::int32_t topHeight = h - b - 2;

    Rect& region = app.BottomRegion;
    region.right = region.left + paneWidth;
    region.bottom = top->top + h - g;
    region.top = top->top + (h - b) + 1;
    TextPane* bottom = app.BottomPane.get();
    if (bottom) {
        bottom->top = region.top + g / 2;
        ResizePane(bottom, paneWidth, b - 1);  // refuses b - 1 <= 0 and keeps its old size
    }
    // The upper bar reaches down to the separator; it starts at the command strip's lower edge,
    // not 2 pixels inside the strip, where each of its repaints would repaint a strip button too.
    const std::int32_t barTop = top->top - g - 2;
    const std::int32_t stripBottom = CommandBarHeight(app);
    // Example: an upper pane top of 30 and gutter 4 put barTop at 24; with a 26-pixel strip the
    // overlap is 2, so the bar starts at 26 and is 2 pixels shorter.
    const std::int32_t overlap = barTop < stripBottom ? stripBottom - barTop : 0;
    MoveScrollBar(app, app.TopScrollBar, region.right + g, barTop + overlap, s,
                  (h - b) + g - overlap);
    // The lower bar starts 2 pixels above its region, level with the fill's top edge.
    if (bottom)
        MoveScrollBar(app, app.BottomScrollBar, region.right + g, region.top - 2, s,
                      bottom->height + g + 2);
    ResizePane(top, paneWidth, topHeight);
    UpdateScrollBars(app);
}

namespace {

PaneDrawing DrawingOf(const AppState& app, const TextPane& pane) {
    return PaneDrawing{pane.text.get(), pane.lineCount,
                       pane.topRow,     pane.hitStart,
                       pane.hitEnd,     Rect{pane.left, pane.top, pane.width, pane.height},
                       pane.settings,   app.Display.options};
}

// Compared field by field, the face name over its whole array, so bytes after its terminator count
// too.
bool SameDrawing(const PaneDrawing& a, const PaneDrawing& b) {
    return a.text == b.text && a.lineCount == b.lineCount && a.topRow == b.topRow &&
           a.hitStart == b.hitStart && a.hitEnd == b.hitEnd && a.rect.left == b.rect.left &&
           a.rect.top == b.rect.top && a.rect.right == b.rect.right &&
           a.rect.bottom == b.rect.bottom && a.settings.fontSize == b.settings.fontSize &&
           a.settings.FontAsciiBase == b.settings.FontAsciiBase &&
           std::equal(std::begin(a.settings.faceName), std::end(a.settings.faceName),
                      std::begin(b.settings.faceName)) &&
           a.options.layout == b.options.layout && a.options.reverse == b.options.reverse;
}

// Draws the upper pane. Antialiased text drawn again over itself would thicken, and drawn over
// other text would smear: so a request without erasing draws nothing when the pane would show
// what it already shows, and erases first when it would show something else.
void PaintTopPane(AppState& app, bool erase) {
    TextPane* top = app.TopPane.get();
    // An erase request always paints; otherwise a missing snapshot or any differing field paints.
    if (!erase && app.TopPaneDrawn && SameDrawing(*app.TopPaneDrawn, DrawingOf(app, *top))) return;
    PaintPane(top, true);
    app.TopPaneDrawn = DrawingOf(app, *top);  // after the paint, which may correct topRow
}

}  // namespace

void PaintPanes(AppState& app, DrawSurface* dc, RepaintFlags flags) {
    // A null surface falls back to the window's own; only the lower frame draws on it, the upper
    // pane paints without it.
    if (!dc) dc = app.Surface;
    if ((flags & kRepaintTop) && app.TopPane) PaintTopPane(app, (flags & kRepaintEraseTop) != 0);
    if ((flags & kRepaintBottom) && dc) PaintBottomFrame(app, dc);
}

void PaintBottomFrame(AppState& app, DrawSurface* dc) {
    const Rect& region = app.BottomRegion;
    const std::int32_t g = app.SurroundingGutter;
    const std::int32_t s = ScrollBarWidth(app);

    // By day a pale cyan fill under a red line.
    const Palette& colours = app.Display.colours;
    const PenHandle fillPen = dc->CreatePen(colours.lowerFill);
    const BrushHandle fillBrush = dc->CreateSolidBrush(colours.lowerFill);
    // The old pen and brush are kept so that each created object is selected out again before it
    // is deleted.
    const PenHandle oldPen = dc->SelectObject(fillPen);
    const BrushHandle oldBrush = dc->SelectObject(fillBrush);
    // The fill reaches a gutter past the region left and right, from 2 rows above it to two
    // gutters below it.
    dc->Rectangle(region.left - g, region.top - 2, region.right + g, region.bottom + 2 * g);

    dc->SelectObject(oldPen);
    dc->DeleteObject(fillPen);
    const PenHandle redPen = dc->CreatePen(colours.separator);
    dc->SelectObject(redPen);
    // One pixel high, across the scroll bar's column too.
    dc->Rectangle(region.left - g, region.top - 3, region.right + g + s, region.top - 2);

    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->DeleteObject(redPen);
    dc->DeleteObject(fillBrush);

    // The lower pane's text goes straight onto the fill.
    TextPane* bottom = app.BottomPane.get();
    if (!bottom || !bottom->surface) return;
    // Transparent mode lets the text show the fill behind it; the previous mode is put back
    // afterwards.
    const BkMode oldMode = bottom->surface->SetBkMode(BkMode::Transparent);
    PaintPane(bottom, false);
    bottom->surface->SetBkMode(oldMode);
}

void RepaintPanes(AppState& app, RepaintFlags flags) {
    PaintPanes(app, app.Surface, flags);
    UpdateScrollBars(app);
}

void UpdateScrollBar(AppState& app, ScrollBarId bar) {
    // Bars are set only when the Flags let them follow the panes; the range runs from 0 to
    // maxTopRow with the thumb at topRow.
    if (!ScrollBarsFollowPanes(app.Flags)) return;
    const TextPane* pane = KeyPane(app);
    if (!pane || bar == ScrollBarId::None || !app.Services) return;
    app.Services->SetScrollInfo(bar, {0, pane->maxTopRow, pane->topRow});
}

void UpdateScrollBars(AppState& app) {
    // UpdateScrollBar finds its pane through KeyPane, so ActivePane is pointed at each pane in
    // turn and restored at the end.
    TextPane* const active = app.ActivePane;
    app.ActivePane = app.TopPane.get();
    UpdateScrollBar(app, app.TopScrollBar);
    app.ActivePane = app.BottomPane.get();
    UpdateScrollBar(app, app.BottomScrollBar);
    app.ActivePane = active;
}
