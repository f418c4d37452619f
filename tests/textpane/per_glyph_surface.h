#pragma once
// A Qt surface that draws text the plain way, for comparing pictures: every glyph with a painter
// of its own, its one-character string shaped by QPainter::drawText and clipped to the box (points
// excepted, which always show whole, and are filled from their outlines where the surface fits
// them to the pixel grid). Measuring, fonts and every other operation are those of the
// QtDrawSurface it wraps, and it draws into that surface's image.

#include <QImage>

#include "platform/qt_draw_surface.h"

class PerGlyphSurface : public DrawSurface {
  public:
    PerGlyphSurface(std::int32_t width, std::int32_t height) : inner_(width, height, 96) {}

    const QImage& Image() const { return inner_.Image(); }

    FontHandle CreateFontIndirect(const FontRequest& request) override {
        return inner_.CreateFontIndirect(request);
    }
    PenHandle CreatePen(Colour colour) override { return inner_.CreatePen(colour); }
    BrushHandle CreateSolidBrush(Colour colour) override { return inner_.CreateSolidBrush(colour); }
    BrushHandle GetStockObject(StockBrush which) override { return inner_.GetStockObject(which); }
    PenHandle GetStockObject(StockPen which) override { return inner_.GetStockObject(which); }
    bool DeleteObject(FontHandle font) override { return inner_.DeleteObject(font); }
    bool DeleteObject(PenHandle pen) override { return inner_.DeleteObject(pen); }
    bool DeleteObject(BrushHandle brush) override { return inner_.DeleteObject(brush); }
    FontHandle SelectObject(FontHandle font) override {
        const FontHandle previous = inner_.SelectObject(font);
        if (previous) selected_ = font;
        return previous;
    }
    PenHandle SelectObject(PenHandle pen) override { return inner_.SelectObject(pen); }
    BrushHandle SelectObject(BrushHandle brush) override { return inner_.SelectObject(brush); }
    TextMetrics GetTextMetrics() override { return inner_.GetTextMetrics(); }
    TextExtent GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                    std::int32_t maxExtent) override {
        return inner_.GetTextExtentExPoint(text, count, maxExtent);
    }
    TextExtent GetTextExtentExPointAs(const char16_t* text, const char16_t* shownAs,
                                      std::int32_t count, std::int32_t maxExtent) override {
        return inner_.GetTextExtentExPointAs(text, shownAs, count, maxExtent);
    }
    std::int32_t DrawText(const char16_t* text, std::int32_t count, const Rect& rect) override {
        return DrawTextAs(text, nullptr, count, rect);
    }
    std::int32_t DrawTextAs(const char16_t* text, const char16_t* shownAs, std::int32_t count,
                            const Rect& rect) override;
    void ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                    const char16_t* text, std::int32_t count) override;
    Colour SetTextColor(Colour colour) override { return inner_.SetTextColor(colour); }
    Colour GetTextColor() override { return inner_.GetTextColor(); }
    Colour SetBkColor(Colour colour) override { return inner_.SetBkColor(colour); }
    Colour GetBkColor() override { return inner_.GetBkColor(); }
    BkMode SetBkMode(BkMode mode) override { return inner_.SetBkMode(mode); }
    BkMode GetBkMode() override { return inner_.GetBkMode(); }
    void FillRect(const Rect& rect, BrushHandle brush) override { inner_.FillRect(rect, brush); }
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override {
        inner_.Rectangle(left, top, right, bottom);
    }
    void BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override {
        inner_.BitBlt(x, y, bitmap);
    }
    std::int32_t GetDeviceCaps(DeviceCap cap) override { return inner_.GetDeviceCaps(cap); }
    void EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) override {
        inner_.EnumFonts(callback);
    }

  private:
    void DrawUnits(std::int32_t x, std::int32_t top, const char16_t* text, const char16_t* shownAs,
                   std::int32_t count, const QRect* clip);

    QtDrawSurface inner_;
    FontHandle selected_{1};  // the default font until another is selected
};
