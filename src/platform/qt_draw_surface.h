#pragma once
// The drawing surface on Linux: every operation paints into a backing image the size of the
// window's client area; the window's paint event only copies that image to the screen. This keeps
// the handheld's immediate drawing model (draw at any time, what is drawn stays until drawn over).
//
// Text is drawn character by character at the positions the measuring gives, so Qt neither
// reorders nor shapes the runs the book logic has already put in visual order. Combining points
// have no advance and are centred over the letter they belong to.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "textpane/draw_surface.h"
#include "textpane/surface_objects.h"

// The Qt font for a request: the face (the application's default when empty), the pixel height
// (0: a 10-point height at dpi dots per inch) and the weight.
QFont QFontFromRequest(const FontRequest& request, std::int32_t dpi);

// Vertical dots per inch of the primary screen, 96 without one.
std::int32_t ScreenDpiY();

class QtDrawSurface : public DrawSurface {
  public:
    QtDrawSurface(std::int32_t width, std::int32_t height, std::int32_t dpi = ScreenDpiY());
    ~QtDrawSurface() override;

    // A new backing image of that size; what fits of the old picture is kept, the rest is white.
    void Resize(std::int32_t width, std::int32_t height);
    const QImage& Image() const { return image_; }
    bool SaveImage(const QString& path) const { return image_.save(path); }

    // Called after every operation that changed the image, so the window can schedule a repaint.
    void SetChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }

    // The Qt font behind a handle of this surface (the default font for an unknown handle), for
    // widgets that show text in the user's font.
    QFont FontOf(FontHandle font) const;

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

  private:
    struct Font;

    Font& Selected();
    void DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                   std::int32_t count, const QRect* clip);
    void Changed();

    QImage image_;
    std::int32_t dpi_;
    std::function<void()> changed_;

    SurfaceObjects objects_;
    std::map<std::uint32_t, std::unique_ptr<Font>> fonts_;  // the default font under its stock id
};
