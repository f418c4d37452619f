#pragma once
// A drawing surface with fixed metrics that draws nothing and records every call, so tests can
// assert exactly what was measured and drawn where, without a display.
//
// Metrics (the same for every font unless advancesFollowHeight is on; only the heights follow the
// font's pixel height h, with h = 13
// for the default height 0, a 10-point font at 96 dots per inch):
//   tmAscent = h, tmDescent = h / 4, tmHeight = h + h / 4, tmMaxCharWidth = 12.
// Advance of one UTF-16 unit (units are measured as they are, whatever the layout):
//   0   units below 32, the Hebrew points U+0591 to U+05C7 except the punctuation U+05BE, U+05C0,
//       U+05C3 and U+05C6, and the point positions 192 to 203 of layout 128
//   4   space
//   6   ASCII punctuation and digits (33 to 64, 91 to 96, 123 to 126)
//   12  the wide glyphs: shin in every layout (U+05E9, U+FB2A to U+FB2D, U+FB49, 153, 179, 182 to
//       185, 249) and the ASCII letters M, W, m, w
//   8   everything else (letters)

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "textpane/draw_surface.h"
#include "textpane/surface_objects.h"

enum class DrawOp {
    CreateFont,
    CreatePen,
    CreateBrush,
    DeleteObject,
    SelectFont,
    SelectPen,
    SelectBrush,
    GetTextMetrics,
    GetTextExtent,
    DrawText,
    ExtTextOut,
    SetTextColor,
    SetBkColor,
    SetBkMode,
    FillRect,
    Rectangle,
    BitBlt,
    BeginActualText,  // text: the word's characters
    EndActualText,
};

// One recorded call with the surface's state at that moment.
struct DrawCall {
    DrawOp op = DrawOp::DrawText;
    std::int32_t x = 0;  // where the text's cell or the bitmap starts
    std::int32_t y = 0;
    Rect rect = {0, 0, 0, 0};  // the rectangle given (FillRect, Rectangle, DrawText, ExtTextOut)
    bool hasRect = false;
    bool opaque = false;     // ExtTextOut's opaque flag
    std::u16string text;     // the units measured or drawn
    std::int32_t width = 0;  // the text's measured width, or the bitmap's size
    std::int32_t height = 0;
    std::uint32_t handle = 0;  // the object created, deleted or selected
    Colour colour = 0;         // the value set, the object's colour, or the fill (FillRect)
    Colour textColour = 0;
    Colour bkColour = 0;
    BkMode bkMode = BkMode::Opaque;
    FontHandle font;                    // the font selected
    std::optional<Colour> penColour;    // none for the null pen
    std::optional<Colour> brushColour;  // none for the null brush
};

class TestSurface : public DrawSurface {
  public:
    TestSurface();

    // Advance and text height as documented above.
    static std::int32_t AdvanceOf(char16_t unit);
    static TextMetrics MetricsForHeight(std::int32_t height);
    // The advance of a unit in the font selected: AdvanceOf, scaled when advancesFollowHeight.
    std::int32_t Advance(char16_t unit) const;

    // What the surface knows about an object it created (none for unknown handles).
    std::optional<FontRequest> FontOf(FontHandle font) const;
    std::size_t LiveFontCount() const { return fonts_.size(); }
    std::size_t LivePenCount() const { return objects_.pens.size(); }
    std::size_t LiveBrushCount() const { return objects_.brushes.size(); }
    FontHandle SelectedFont() const { return objects_.font; }
    PenHandle SelectedPen() const { return objects_.pen; }
    BrushHandle SelectedBrush() const { return objects_.brush; }

    std::vector<DrawCall> CallsOf(DrawOp op) const;
    std::size_t CountOf(DrawOp op) const;
    void ClearCalls() { calls.clear(); }

    // Recorded calls, oldest first.
    std::vector<DrawCall> calls;
    // Off: every call still measures, creates, selects and deletes as above, but none is kept in
    // `calls` (long runs that only look at the pane, such as fuzzing, need not pay for the list).
    bool recordCalls = true;

    // Make the next creations of a kind fail (return none), as a platform out of resources would.
    bool failFonts = false;
    bool failPens = false;
    bool failBrushes = false;
    std::int32_t dpi = 96;
    // On: every advance is scaled by h / 13, as a real font's widths grow with its size, so a new
    // size breaks the lines elsewhere.
    bool advancesFollowHeight = false;
    std::vector<EnumeratedFont> installedFonts;
    // On: the surface says it keeps its text, and records the words painting gives it.
    bool keepsText = false;

    FontHandle CreateFontIndirect(const FontRequest& request) override;
    PenHandle CreatePen(Colour colour) override;
    BrushHandle CreateSolidBrush(Colour colour) override;
    BrushHandle GetStockObject(StockBrush which) override;
    PenHandle GetStockObject(StockPen which) override;
    bool DeleteObject(FontHandle font) override;
    bool DeleteObject(PenHandle pen) override;
    bool DeleteObject(BrushHandle brush) override;
    FontHandle SelectObject(FontHandle font) override;
    PenHandle SelectObject(PenHandle pen) override;
    BrushHandle SelectObject(BrushHandle brush) override;
    TextMetrics GetTextMetrics() override;
    TextExtent GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                    std::int32_t maxExtent) override;
    std::int32_t DrawText(const char16_t* text, std::int32_t count, const Rect& rect) override;
    void ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                    const char16_t* text, std::int32_t count) override;
    Colour SetTextColor(Colour colour) override;
    Colour GetTextColor() override { return objects_.textColour; }
    Colour SetBkColor(Colour colour) override;
    Colour GetBkColor() override { return objects_.bkColour; }
    BkMode SetBkMode(BkMode mode) override;
    BkMode GetBkMode() override { return objects_.bkMode; }
    void FillRect(const Rect& rect, BrushHandle brush) override;
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    void BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;
    std::int32_t GetDeviceCaps(DeviceCap cap) override;
    void EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) override;
    bool KeepsText() const override { return keepsText; }
    void BeginActualText(std::u16string_view text) override;
    void EndActualText() override;

  private:
    DrawCall Record(DrawOp op);
    void Keep(DrawCall&& call);
    std::int32_t SelectedHeight() const;

    SurfaceObjects objects_;
    std::map<std::uint32_t, FontRequest> fonts_;
};
