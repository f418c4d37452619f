#pragma once
// The drawing surface the book logic paints on: a handful of operations named after the handheld's
// graphics API, so that pane, layout and rendering code reads like the handheld's own. Two
// implementations exist: the Qt surface of the platform layer (a backing image per window) and
// the test surface with fixed metrics that records every call.
//
// Conventions shared by every implementation:
// - Colours are 0x00BBGGRR: red in the low byte (0x0000FF red, 0xFF0000 blue, 0x00FFFF yellow).
// - Rectangles are left, top, right, bottom in pixels; right and bottom are exclusive.
// - Text is UTF-16, one unit per character; the caller has already put it in visual order, left
//   to right. A surface draws the units as given, never reorders or shapes them, and gives
//   combining points no advance, so what was measured is what appears.
// - Fonts, pens and brushes belong to the surface that created them: select them only into that
//   surface and delete them through it. Stock objects are never deleted (DeleteObject ignores
//   them). Do not delete an object while it is selected.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "settings/pane_settings.h"  // kFaceNameUnits, the face-name length shared with the settings

using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr Colour RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour(red) | (Colour(green) << 8) | (Colour(blue) << 16);
}
constexpr std::uint8_t GetRValue(Colour c) {
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GetGValue(Colour c) {
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(Colour c) {
    return std::uint8_t((c >> 16) & 0xFF);
}

struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;   // exclusive
    std::int32_t bottom;  // exclusive
};

// Opaque handles. An id of 0 is "none": a failed creation, or nothing selected.
template <class Kind>
struct GdiHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(GdiHandle, GdiHandle) = default;
};
using FontHandle = GdiHandle<struct FontKind>;
using PenHandle = GdiHandle<struct PenKind>;
using BrushHandle = GdiHandle<struct BrushKind>;

constexpr std::int32_t kFontWeightNormal = 400;
constexpr std::int32_t kFontWeightBold = 700;
constexpr std::uint8_t kDefaultCharset = 0;
constexpr std::uint8_t kHebrewCharset = 177;

// What CreateFontIndirect is asked for. Output and clip precision are always the defaults.
struct FontRequest {
    char16_t faceName[kFaceNameUnits];  // NUL-terminated; empty leaves the face to the platform
    std::int32_t height;                // pixels; 0 = the platform's default (10 points)
    std::int32_t weight;                // kFontWeightNormal or kFontWeightBold
    std::uint8_t charSet;               // kDefaultCharset or kHebrewCharset
};

// Metrics of the selected font.
struct TextMetrics {
    std::int32_t tmHeight;        // height of a line of text: ascent + descent
    std::int32_t tmAscent;        // from the top of a text cell to the baseline
    std::int32_t tmDescent;       // from the baseline to the bottom of a text cell
    std::int32_t tmMaxCharWidth;  // widest glyph's advance
    std::uint8_t tmCharSet;
};

// Result of GetTextExtentExPoint.
struct TextExtent {
    std::int32_t fit;     // leading characters whose summed advances stay within the maximum
    std::int32_t width;   // summed advances of all characters measured
    std::int32_t height;  // tmHeight of the selected font
};

enum class BkMode : std::int32_t { Transparent = 1, Opaque = 2 };

enum class StockBrush { White, Black, Null };
enum class StockPen { Black, White, Null };

enum class DeviceCap { LogPixelsY };

// One installed face as EnumFonts reports it.
struct EnumeratedFont {
    char16_t faceName[kFaceNameUnits];
    std::uint8_t charSet;  // kHebrewCharset when the face has Hebrew letters
};

// A small picture copied unscaled onto a surface (the index dialog's 9 x 9 boxes and the like).
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Colour> pixels;  // row after row, top row first, width * height entries
};

class DrawSurface {
  public:
    virtual ~DrawSurface() = default;

    // Fonts. Returns none when the font cannot be made.
    virtual FontHandle CreateFontIndirect(const FontRequest& request) = 0;

    // Pens are solid and one pixel wide; brushes are solid.
    virtual PenHandle CreatePen(Colour colour) = 0;
    virtual BrushHandle CreateSolidBrush(Colour colour) = 0;
    virtual BrushHandle GetStockObject(StockBrush which) = 0;
    virtual PenHandle GetStockObject(StockPen which) = 0;

    // Returns false for none, for a handle this surface does not know, and for stock objects.
    virtual bool DeleteObject(FontHandle font) = 0;
    virtual bool DeleteObject(PenHandle pen) = 0;
    virtual bool DeleteObject(BrushHandle brush) = 0;

    // Selects the object and returns the one selected before, which the caller selects again
    // afterwards. Selecting none (or an unknown handle) changes nothing and returns none. A new
    // surface starts with its default font, the black stock pen and the white stock brush.
    virtual FontHandle SelectObject(FontHandle font) = 0;
    virtual PenHandle SelectObject(PenHandle pen) = 0;
    virtual BrushHandle SelectObject(BrushHandle brush) = 0;

    // Of the selected font.
    virtual TextMetrics GetTextMetrics() = 0;

    // Measures count units of text (count < 0: up to the terminating 0) in the selected font.
    // fit counts the leading characters whose summed advances do not exceed maxExtent; with one
    // character, width is its advance. Combining points have no advance.
    virtual TextExtent GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                            std::int32_t maxExtent) = 0;

    // Draws count units (count < 0: up to the terminating 0) on one line, centred horizontally
    // and vertically in rect and clipped to it, without prefix processing. In opaque background
    // mode the text's cell is first filled with the background colour. Returns the text height.
    virtual std::int32_t DrawText(const char16_t* text, std::int32_t count, const Rect& rect) = 0;

    // Text of an 8-bit character layout is font positions, and a layout can put two characters
    // on one position (a pair's letter on the position of another letter form), so a surface that
    // shows positions through Unicode characters cannot tell from the position alone what to show.
    // These measure and draw as GetTextExtentExPoint and DrawText do, with shownAs giving, unit
    // for unit, the Unicode character each position stands for in the code it came from (0: as the
    // surface's own rule has it; shownAs none: 0 for every unit). A surface that draws the
    // positions themselves ignores shownAs, as these defaults do.
    virtual TextExtent GetTextExtentExPointAs(const char16_t* text, const char16_t* shownAs,
                                              std::int32_t count, std::int32_t maxExtent) {
        (void)shownAs;
        return GetTextExtentExPoint(text, count, maxExtent);
    }
    virtual std::int32_t DrawTextAs(const char16_t* text, const char16_t* shownAs,
                                    std::int32_t count, const Rect& rect) {
        (void)shownAs;
        return DrawText(text, count, rect);
    }

    // Draws each unit of a run as DrawTextAs(&unit, &shownAs, 1, box) draws it, in order: centred
    // in a box of its own and clipped to it (a combining point centred on its box and not clipped).
    // A surface that can set up once for the whole run (the font, the colours, its picture's
    // memory) does so; this default draws the units one by one.
    struct BoxedUnit {
        char16_t unit;
        char16_t shownAs;  // 0: as the surface's own rule has it
        Rect box;
    };
    virtual void DrawBoxedUnits(const BoxedUnit* units, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            DrawTextAs(&units[i].unit, &units[i].shownAs, 1, units[i].box);
        }
    }

    // With opaque set, fills rect (when given) with the background colour; then draws the text
    // with its cell's top-left corner at (x, y), not clipped. Opaque background mode also fills
    // the text's cell.
    virtual void ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                            const char16_t* text, std::int32_t count) = 0;

    // Setters return the value set before, which the caller restores.
    virtual Colour SetTextColor(Colour colour) = 0;
    virtual Colour GetTextColor() = 0;
    virtual Colour SetBkColor(Colour colour) = 0;
    virtual Colour GetBkColor() = 0;
    virtual BkMode SetBkMode(BkMode mode) = 0;
    virtual BkMode GetBkMode() = 0;

    // Fills rect with the brush; a null brush fills nothing.
    virtual void FillRect(const Rect& rect, BrushHandle brush) = 0;

    // Outline one pixel wide in the selected pen along the rectangle's inner edge, inside filled
    // with the selected brush. A rectangle one pixel high draws a horizontal line.
    virtual void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) = 0;

    // Copies the bitmap unscaled with its top-left corner at (x, y).
    virtual void BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) = 0;

    // LogPixelsY: vertical dots per inch. A 10-point height is dpi * 10 / 72.
    virtual std::int32_t GetDeviceCaps(DeviceCap cap) = 0;

    // Calls back once per installed face; a callback result of 0 stops the enumeration.
    virtual void EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) = 0;

    // A surface that keeps its text for reading back (a PDF page) takes, around the drawing of
    // each word, the characters the word stands for in reading order: the glyphs drawn between
    // BeginActualText and EndActualText show text. Painting asks KeepsText first and spares the
    // conversion where the answer is no, as it is on the screen.
    virtual bool KeepsText() const { return false; }
    virtual void BeginActualText(std::u16string_view text) { (void)text; }
    virtual void EndActualText() {}
};
