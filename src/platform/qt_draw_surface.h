#pragma once
// The drawing surface on Linux: every operation paints into a backing image the size of the
// window's client area; the window's paint event only copies that image to the screen. This keeps
// the handheld's immediate drawing model (draw at any time, what is drawn stays until drawn over).
//
// The image is made at a device pixel ratio (the screen's) and drawn in logical coordinates, so
// text is sharp on HiDPI screens while every position and font size stays in logical pixels.
//
// Text is drawn character by character at the positions the measuring gives, so Qt neither
// reorders nor shapes the runs the book logic has already put in visual order. Combining points
// have no advance and are centred over the letter they belong to; they are never clipped.
//
// Drawing is batched: one painter serves every operation until the picture is wanted (Image(),
// TakeChangedRect()), each font keeps a table of the glyphs its characters turn into, and glyphs
// that share font and colour go to Qt as one glyph run. A glyph is clipped only where its ink can
// leave its box, by painting through a view of just that box.
//
// Points are fitted to the pixel grid vertically where that makes them darker: the faces carry no
// hinting, and a point stroke thinner than a pixel that Qt places across two pixel rows shows as a
// light grey smudge. Such a point is drawn from its outline, moved up or down by under half a
// device pixel so that its ink's top lies on a device pixel boundary.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/point_outline.h"
#include "textpane/draw_surface.h"
#include "textpane/surface_objects.h"

// The Qt font for a request: the face (the application's default when empty), the pixel height
// (0: a 10-point height at dpi dots per inch) and the weight.
QFont QFontFromRequest(const FontRequest& request, std::int32_t dpi);

// A small bitmap as an image of its pixels; a null image for a bitmap with no size or too few
// pixels.
QImage BitmapPicture(const Bitmap& bitmap);

// Vertical dots per inch of the primary screen, 96 without one.
std::int32_t ScreenDpiY();

class QtDrawSurface : public ObjectTableSurface {
  public:
    QtDrawSurface(std::int32_t width, std::int32_t height, std::int32_t dpi = ScreenDpiY(),
                  qreal devicePixelRatio = 1.0);
    ~QtDrawSurface() override;

    // A new white backing image of that logical size (and ratio): the caller draws it all again.
    void Resize(std::int32_t width, std::int32_t height);
    void Resize(std::int32_t width, std::int32_t height, qreal devicePixelRatio);
    qreal DevicePixelRatio() const { return ratio_; }

    // The picture with every drawing so far in it (the painter is ended first).
    const QImage& Image() const;
    bool SaveImage(const QString& path) const { return Image().save(path); }

    // Called when the image first changes after the last TakeChangedRect, so the window can
    // schedule a copy of what changed to the screen. A change made before the callback is set
    // (the new image itself) is reported at once: otherwise no later change would be the first.
    void SetChangedCallback(std::function<void()> changed);

    // Ends the drawing at hand and returns the logical rectangle it changed (empty when nothing
    // changed since the last call), forgetting it.
    QRect TakeChangedRect();

    // Whether glyphs may be copied from pre-blended sprites (on by default); off, every glyph goes
    // through Qt's blending. The pixels are the same either way.
    void SetGlyphSprites(bool on);

    // The glyph masks the sprite cache holds: the raw font, the glyph, whether it is a point
    // drawn from its fitted outline, its device position's fraction, and the device pixels (from
    // the whole device position) it takes to paint.
    struct SpriteMask {
        QRawFont raw;
        quint32 glyph = 0;
        bool outline = false;
        QPointF phase;
        std::vector<QPoint> touched;
    };
    std::vector<SpriteMask> SpriteMasks() const;
    std::size_t SpritesDrawn() const { return spritesDrawn_; }  // glyphs copied from sprites

    // The Qt font behind a handle of this surface (the default font for an unknown handle), for
    // widgets that show text in the user's font.
    QFont FontOf(FontHandle font) const;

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
    void DrawBoxedUnits(const BoxedUnit* units, std::int32_t count) override;
    void ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                    const char16_t* text, std::int32_t count) override;
    void FillRect(const Rect& rect, BrushHandle brush) override;
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    void BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;
    std::int32_t GetDeviceCaps(DeviceCap cap) override;
    // Each face once, under its name without a foundry tag; faces whose own glyphs have no
    // Hebrew letter (no alef) are left out, since they cannot show the book.
    void EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) override;

  private:
    struct Font;
    struct Shape;
    struct Sprite;
    struct UnitEntry;

    Font& Selected();
    Font& DefaultFont() const;
    void DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                   const char16_t* shownAs, std::int32_t count, const QRect* clip);
    QRect PaintedPixels(const Shape& shape) const;
    bool LeavesClip(UnitEntry& entry, QPointF origin, const QRect& ink, const QRect& clip);
    struct TouchedArea;
    void AddGlyphs(UnitEntry& entry, QPointF origin, const QColor& colour, const QRect* clip,
                   TouchedArea* touched);
    bool CopyKnownLetter(UnitEntry& entry, std::int32_t x, std::int32_t baseline, const QRect& clip,
                         const QColor& colour, QRgb pen, TouchedArea* touched);
    void DrawClipped(const Shape& shape, QPointF origin, const QColor& colour, const QRect& clip);
    // Where a glyph's sprite stands: its whole device pixel and the fraction beyond.
    struct SpritePlace {
        QPoint whole;
        QPointF phase;
    };
    enum class SpriteCopy { Copied, NotCopied, CacheFull };
    Sprite* PlacedSprite(const QRawFont* raw, quint32 glyph, QPointF position,
                         const PointOutline* outline, UnitEntry* entry, SpritePlace* place) const;
    static bool RowsMeet(const Sprite& a, QPoint atA, const Sprite& b, QPoint atB);
    bool ReachInside(const Sprite& sprite, QPoint whole) const;
    // (Span: a sprite's stretch of pixels.)
    template <class Span>
    static bool SpansNear(const std::vector<Span>& a, QPoint atA, const std::vector<Span>& b,
                          QPoint atB, int margin);
    void CopyApartGlyphs();
    Sprite* ClusterSprite(const std::vector<std::size_t>& members);
    static bool MeasureTouched(Sprite& sprite, const QImage& scratch);
    bool QueueMeets(const Sprite& sprite, QPoint whole) const;
    struct SpritePixels;
    const SpritePixels* SpriteColours(Sprite& sprite, const SpritePlace& place, const QRawFont* raw,
                                      quint32 glyph, const QColor& colour, QRgb pen,
                                      const PointOutline* outline, QRgb background,
                                      SpriteCopy* failure);
    // What is known of the image without looking (see CopySprite).
    bool OnPaper(int y, int left, int right) const {
        return y >= paper_.top() && y <= paper_.bottom() && left >= paper_.left() &&
               right <= paper_.right() && (right < inkFrom_[y] || left > inkTo_[y]);
    }
    void Inked(int y, int left, int right) {
        if (y < paper_.top() || y > paper_.bottom()) return;
        inkFrom_[y] = std::min(inkFrom_[y], left);
        inkTo_[y] = std::max(inkTo_[y], right);
    }
    void InkedBox(const QRect& device);
    void PaperFilled(const QRect& logical, QRgb colour);
    SpriteCopy CopySprite(Sprite& sprite, const SpritePlace& place, const QRawFont* raw,
                          quint32 glyph, const QColor& colour, QRgb pen,
                          const PointOutline* outline, const QRect* deviceClip);
    SpriteCopy CopyRemembered(Sprite& sprite, const SpritePlace& place, const QRawFont* raw,
                              quint32 glyph, const QColor& colour, QRgb pen,
                              const PointOutline* outline);
    bool DrawSprite(const QRawFont* raw, quint32 glyph, QPointF position, const QColor& colour,
                    const PointOutline* outline = nullptr, UnitEntry* entry = nullptr,
                    const QRect* deviceClip = nullptr);
    void ForgetSprites();
    const PointOutline& OutlineOf(const QRawFont* raw, quint32 glyph, UnitEntry* entry) const;
    Sprite& SpriteFor(const QRawFont* raw, quint32 glyph, QPoint quarters, QPointF phase,
                      const PointOutline* outline) const;
    QImage& SpriteScratch(const QRect& box) const;
    QPainter& Painter();
    void FlushGlyphs() const;
    void EndDrawing() const;
    void Touched(const QRect& rect);
    QRect LogicalRect() const;

    QImage image_;
    int imageWidth_ = 0, imageHeight_ = 0;  // in device pixels, asked of the image once
    qreal ratio_ = 1.0;
    std::int32_t dpi_;
    std::function<void()> changed_;
    QRect changedRect_;

    // The drawing at hand: the painter and the glyphs not yet handed to it. Mutable, because
    // handing out the picture ends the drawing.
    mutable QPainter painter_;
    // The image's memory and its bytes a line, found when the painter begins (null while it does
    // not draw): the painter holds the image, so neither moves while it draws.
    mutable uchar* pixels_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    mutable const QRawFont* pendingFont_ = nullptr;
    mutable QColor pendingColour_;
    mutable QList<quint32> pendingGlyphs_;
    mutable QList<QPointF> pendingPositions_;
    mutable QRect pendingDevice_;  // the device pixels the glyphs not yet drawn may paint
    // Each queued glyph's sprite (when it has one: its pixels are known one by one) and the
    // device pixels it may paint.
    struct Queued {
        Sprite* sprite = nullptr;
        SpritePlace place;
        QRect device;
        // A glyph Qt fills as an outline: its sprite, which serves when the run is drawn if no
        // other glyph of the run comes near it (it counts as unknown until then).
        Sprite* filled = nullptr;
    };
    mutable std::vector<Queued> pendingQueued_;
    mutable bool pendingUnknown_ = false;  // a queued glyph has no sprite
    mutable bool pendingFilled_ = false;   // a queued glyph has a sprite of an outline fill
    // Queued glyphs are being copied out of the queue: one that meets ink stays in the queue for
    // Qt's run, since drawing it alone now (as a kept drawing) would both leave the run and
    // flush the queue being copied from.
    bool copyingQueued_ = false;

    // The device pixels last filled with one colour, and for each of the image's device rows the
    // pixels drawn on since (first > last: none). Every drawing in the rectangle widens them.
    QRect paper_;
    QRgb paperColour_ = 0;  // no pixel of the image: their alpha is always full
    std::vector<int> inkFrom_, inkTo_;

    // Pre-blended glyphs: for a glyph at a device phase, the pixels Qt paints and, for each pen
    // and background colour met, what Qt leaves in them over that background.
    bool spritesOn_ = true;
    struct SpriteKey {
        const QRawFont* raw;
        quint32 glyph;
        std::int32_t phase;  // quarter pixels: x * 4 + y (a fitted point's y fraction is its own)
        bool outline;        // a point drawn from its fitted outline
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const {
            return std::hash<const void*>()(k.raw) ^ (std::size_t(k.glyph) << 5) ^
                   std::size_t(k.phase) ^ (std::size_t(k.outline) << 4);
        }
    };
    mutable std::unordered_map<SpriteKey, std::unique_ptr<Sprite>, SpriteKeyHash> sprites_;
    // Sprites of clusters of glyphs Qt fills together, known by the raw font and each glyph, its
    // device position from the first's whole one and its phase.
    std::map<std::vector<std::int64_t>, std::unique_ptr<Sprite>> clusters_;
    std::size_t spritesDrawn_ = 0;
    // A run's glyph met a full cache while the run was drawn, where the sprites could not be
    // forgotten: the cache starts again before the next text.
    bool spritesFull_ = false;
    std::size_t spriteColours_ = 0;       // colour pairs held over every sprite
    std::uint64_t spriteGeneration_ = 1;  // counts the times the cache starts again
    mutable QImage spriteScratch_;

    // Each point glyph met, and how it is drawn at the surface's ratio. Known by the raw fonts'
    // addresses, like the sprites, and forgotten with them.
    mutable std::map<std::pair<const QRawFont*, quint32>, PointOutline> outlines_;

    // The fonts created. Handles that ask for the same Qt font share one record, so what it
    // measures, shapes and makes sprites of serves them all.
    std::map<std::uint32_t, std::shared_ptr<Font>> fonts_;
    mutable QImage scratch_;  // where PaintedPixels paints a shape to see which pixels it takes
    mutable QPainter scratchPainter_;
    mutable std::unique_ptr<Font> defaultFont_;  // under the stock id, made when needed
};
