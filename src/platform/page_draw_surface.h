#pragma once
// The drawing surface for printed pages: every operation goes straight to a painter on a page
// device (a PDF writer or a printer), so text stays text: vector glyphs in embedded fonts that a
// PDF reader can select and copy. The surface works in its own units, dpi of them to the inch; the
// painter is scaled from those units to the device's.
//
// As on the screen, text is drawn character by character at the positions the measuring gives,
// each character as the glyphs Qt's text drawing would give it alone, so Qt neither reorders nor
// shapes the runs the book logic has already put in visual order. Combining points have no
// advance and are centred over the letter they belong to.

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "textpane/draw_surface.h"
#include "textpane/surface_objects.h"

struct PdfTextLog;

class PageDrawSurface : public ObjectTableSurface {
  public:
    // Draws with painter, which must be active on its device whenever the surface draws (measuring
    // needs no device) and whose transform the caller sets to take dpi units to the inch onto it.
    // With a log the surface keeps its text: it counts the glyph runs it draws (each a text
    // object of a PDF page) and notes the words around them.
    PageDrawSurface(QPainter& painter, std::int32_t dpi, PdfTextLog* log = nullptr);
    ~PageDrawSurface() override;

    FontHandle CreateFontIndirect(const FontRequest& request) override;
    using ObjectTableSurface::DeleteObject;
    bool DeleteObject(FontHandle font) override;
    using ObjectTableSurface::SelectObject;
    FontHandle SelectObject(FontHandle font) override;
    TextMetrics GetTextMetrics() override;
    TextExtent GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                    std::int32_t maxExtent) override;
    TextExtent GetTextExtentExPointAs(const char16_t* text, const char16_t* shownAs,
                                      std::int32_t count, std::int32_t maxExtent) override;
    std::int32_t DrawText(const char16_t* text, std::int32_t count, const Rect& rect) override;
    std::int32_t DrawTextAs(const char16_t* text, const char16_t* shownAs, std::int32_t count,
                            const Rect& rect) override;
    void ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                    const char16_t* text, std::int32_t count) override;
    void FillRect(const Rect& rect, BrushHandle brush) override;
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    void BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;
    std::int32_t GetDeviceCaps(DeviceCap cap) override;
    void EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) override;
    bool KeepsText() const override;
    void BeginActualText(std::u16string_view text) override;
    void EndActualText() override;

  private:
    struct Font;
    // A glyph run to draw at pen, held back while a word is drawn.
    struct PendingGlyph {
        QPointF pen;
        QGlyphRun run;
        QColor colour;
        bool mark;
    };

    Font& Selected();
    Font& FontFor(std::uint32_t id);
    void DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                   const char16_t* shownAs, std::int32_t count, const Rect* clip);
    void DrawGlyph(const PendingGlyph& glyph);
    void PaintGlyph(const PendingGlyph& glyph);
    void DrawWord();

    QPainter& painter_;
    std::int32_t dpi_;
    PdfTextLog* log_;
    std::vector<PendingGlyph> word_;  // the glyphs of the word begun, as drawn
    std::map<std::uint32_t, std::unique_ptr<Font>> fonts_;  // the default font under its stock id
};
