#include "platform/qt_draw_surface.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/hebrew_letters.h"
#include "platform/device_pictures.h"
#include "platform/hebrew_fallback.h"

namespace {

constexpr std::uint32_t kDefaultFontId = SurfaceObjects::kDefaultFontId;

QColor ToQColor(Colour c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::int32_t LengthOf(const char16_t* text, std::int32_t count) {
    if (!text) return 0;
    if (count >= 0) return count;
    std::int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

bool IsMark(char16_t c) {
    const QChar::Category category = QChar::category(char32_t(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

QString FaceNameOf(const char16_t (&faceName)[kFaceNameUnits]) {
    const char16_t* end = std::find(faceName, faceName + kFaceNameUnits, u'\0');
    return QString::fromUtf16(faceName, end - faceName);
}

}  // namespace

// What one unit turns into in a font: the glyphs Qt's own text drawing would give it, with their
// raw fonts (the face or a fallback) and offsets from the pen position, shaped once.
struct QtDrawSurface::Shape {
    struct Part {
        const QRawFont* raw = nullptr;
        quint32 glyph = 0;
        QPointF offset;  // from the pen position on the baseline
    };
    bool blank = true;  // draws nothing: a control character or a space
    bool mark = false;  // a combining point: centred over its letter and never clipped
    QRectF markInk;     // the point's ink box, by which it is centred
    QRectF ink;         // every part's ink, from the pen position
    QRect inkBox;       // the ink and a pixel on every side, in whole pixels
    QVarLengthArray<Part, 2> parts;
    // The device pixels the glyphs really paint with the pen on a whole device pixel, relative to
    // it; measured only when the ink box alone cannot show that a clip would cut nothing.
    std::optional<QRect> painted;
};

// A created font with its metrics, and the advance and glyphs of each unit met so far.
struct QtDrawSurface::Font {
    QFont font;
    QFontMetrics metrics;
    bool rawPositions;  // a symbol-encoded face that carries its own glyphs on 8-bit positions
    bool hebrew;        // the face has Hebrew letters
    // Asked of Qt once: every glyph drawn needs them, and each question looks up the font's engine.
    std::int32_t height;
    std::int32_t ascent;

    struct Entry {
        std::int32_t advance = -1;  // -1: not measured yet
        bool shaped = false;
        Shape shape;
    };
    std::unordered_map<char16_t, Entry> entries;
    std::vector<std::unique_ptr<QRawFont>> rawFonts;  // each raw font once, at a fixed address

    Font(const QFont& f, const QPaintDevice* device)
        : font(f), metrics(f, device), height(metrics.height()), ascent(metrics.ascent()) {
        const auto systems = QFontDatabase::writingSystems(QFontInfo(f).family());
        rawPositions = systems.contains(QFontDatabase::Symbol);
        hebrew = systems.contains(QFontDatabase::Hebrew);
    }

    // The character that shows for a unit in this face: the unit itself in a face with glyphs
    // on the 8-bit positions, else what the caller says the unit stands for (shownAs), else the
    // Hebrew character of the position, else the unit.
    char16_t Shown(char16_t unit, char16_t shownAs) const {
        if (rawPositions) return unit;
        if (shownAs != 0) return shownAs;
        const char16_t hebrew = HebrewForFontPosition(unit);
        return hebrew != 0 ? hebrew : unit;
    }

    // The entry of a character that shows (see Shown), with its advance measured. Entries stay
    // where they are while the font lives.
    Entry& Measured(char16_t shown) {
        Entry& entry = entries[shown];
        if (entry.advance < 0) {
            entry.advance =
                (shown < 32 || IsMark(shown)) ? 0 : metrics.horizontalAdvance(QChar(shown));
        }
        return entry;
    }

    std::int32_t Advance(char16_t shown) { return Measured(shown).advance; }

    const Shape& ShapeOf(Entry& entry, char16_t shown, const QPaintDevice* device) {
        if (!entry.shaped) {
            entry.shaped = true;
            MakeShape(shown, device, &entry.shape);
        }
        return entry.shape;
    }

    const QRawFont* Interned(const QRawFont& raw) {
        for (const auto& known : rawFonts) {
            if (*known == raw) return known.get();
        }
        rawFonts.push_back(std::make_unique<QRawFont>(raw));
        return rawFonts.back().get();
    }

    // Lays the one character out as the painter's text drawing does (left to right, from the pen
    // position) and keeps the glyphs that come out.
    void MakeShape(char16_t shown, const QPaintDevice* device, Shape* shape) {
        if (shown < 32 || shown == u' ') return;
        shape->blank = false;
        shape->mark = IsMark(shown);
        if (shape->mark) shape->markInk = metrics.boundingRect(QChar{shown});
        QTextLayout layout(QString(QChar{shown}), font, const_cast<QPaintDevice*>(device));
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const qreal baseline = line.ascent();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont* raw = Interned(run.rawFont());
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QPointF offset = positions[i] - QPointF(0, baseline);
                shape->parts.push_back(Shape::Part{raw, glyphs[i], offset});
                shape->ink |= raw->boundingRect(glyphs[i]).translated(offset);
            }
        }
        shape->inkBox = shape->ink.adjusted(-1, -1, 1, 1).toAlignedRect();
    }
};

// A glyph at one device phase: the pixels Qt's blending touches (coverage above zero, found by
// painting it white on black, where even the faintest coverage shows), and what those pixels hold
// after Qt paints the glyph in a pen colour over a background colour. Over a target whose touched
// pixels all hold that background, copying them gives exactly Qt's result.
struct QtDrawSurface::Sprite {
    bool usable = false;  // false: the glyph always goes through Qt
    QPointF phase;        // the fraction of the device position it is made at
    QRect box;            // the touched pixels' bounds, from the whole device position
    QRect scratchBox;     // where the glyph was painted to find them, from the same point
    struct Span {
        std::int32_t dx, dy, length;
    };
    std::vector<Span> spans;  // the touched pixels, row by row
    std::int32_t pixels = 0;
    struct Colours {
        QRgb pen, background;
        bool exact;  // false: Qt painted outside the touched pixels (never seen; Qt draws it)
        std::vector<QRgb> pixels;
    };
    std::vector<Colours> colours;
};

namespace {

// The device pixels that a rectangle in logical coordinates covers at a device pixel ratio.
QRect DeviceRect(const QRectF& logical, qreal ratio) {
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}

// How many sprite pixels (over all colours) are kept before the cache starts again: a page of the
// book holds a few hundred distinct glyph and colour pairs, far fewer than this.
constexpr std::size_t kSpritePixelLimit = std::size_t(1) << 20;

// The device pixel size below which Qt's raster engine blends glyphs from its glyph cache one by
// one (64, or less when QT_MAX_CACHED_GLYPH_SIZE asks for less).
qreal MaxCachedGlyphSize() {
    static const int size = [] {
        const int asked = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return asked > 0 ? std::min(asked, 64) : 64;
    }();
    return size;
}

// Fills a point's outline in the colour with the pen at the (logical) position, antialiased: the
// one way a fitted point is drawn, on the surface's image and on the images its sprites come from.
void FillOutline(QPainter& painter, const PointOutline& outline, QPointF position,
                 const QColor& colour) {
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outline.path.translated(position), colour);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

// How dark a picture of black on white is: the pixels darker than mid grey, and the sum of every
// pixel's darkness squared, which grows as the same ink gathers in fewer pixels.
struct Darkness {
    std::int64_t dark = 0;
    std::int64_t squares = 0;
};

Darkness DarknessOf(const QImage& image) {
    Darkness darkness;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::int64_t ink = 255 - qGray(line[x]);
            darkness.dark += ink > 127;
            darkness.squares += ink * ink;
        }
    }
    return darkness;
}

}  // namespace

PointOutline FitPointToPixels(const QRawFont& raw, quint32 glyph, qreal ratio) {
    PointOutline outline;
    if (!raw.isValid() || raw.pixelSize() * ratio >= MaxCachedGlyphSize()) return outline;
    outline.path = raw.pathForGlyph(glyph);
    if (outline.path.isEmpty()) return outline;
    const QRectF ink = outline.path.boundingRect();
    outline.top = ink.top() * ratio;
    // Both drawn with the pen on a whole device pixel, the ink a few pixels inside the picture
    // wherever Qt's glyph or the move puts it.
    const QRect box = DeviceRect(ink, ratio).adjusted(-4, -4, 4, 4);
    QImage image(box.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    const QPointF pen(-box.x() / ratio, -box.y() / ratio);
    auto darkness = [&](bool fitted) {
        image.fill(Qt::white);
        QPainter painter(&image);
        if (fitted) {
            FillOutline(painter, outline, FittedPointPosition(outline, pen, ratio), Qt::black);
        } else {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({glyph});
            run.setPositions({pen});
            painter.setPen(Qt::black);
            painter.drawGlyphRun(QPointF(), run);
        }
        painter.end();
        return DarknessOf(image);
    };
    const Darkness byQt = darkness(false);
    const Darkness fitted = darkness(true);
    outline.fitted =
        fitted.dark > byQt.dark || (fitted.dark == byQt.dark && fitted.squares > byQt.squares);
    return outline;
}

QPointF FittedPointPosition(const PointOutline& outline, QPointF position, qreal ratio) {
    // A top half way between two boundaries goes to the lower one wherever it stands (std::round
    // would send it up above the origin and down below it).
    const qreal top = position.y() * ratio + outline.top;
    const qreal fittedTop = std::floor(top + 0.5);
    return QPointF(position.x(), (fittedTop - outline.top) / ratio);
}

std::int32_t ScreenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QFont QFontFromRequest(const FontRequest& request, std::int32_t dpi) {
    const QString face = FaceNameOf(request.faceName);
    QFont font = face.isEmpty() ? QGuiApplication::font() : QFont(face);
    std::int32_t height = request.height < 0 ? -request.height : request.height;
    if (height == 0) height = std::max(1, dpi * 10 / 72);
    font.setPixelSize(height);
    font.setWeight(request.weight >= kFontWeightBold ? QFont::Bold : QFont::Normal);
    return font;
}

QtDrawSurface::QtDrawSurface(std::int32_t width, std::int32_t height, std::int32_t dpi,
                             qreal devicePixelRatio)
    : dpi_(dpi) {
    Resize(width, height, devicePixelRatio);
}

QtDrawSurface::~QtDrawSurface() {
    EndDrawing();
    if (scratchPainter_.isActive()) scratchPainter_.end();
}

void QtDrawSurface::Resize(std::int32_t width, std::int32_t height) {
    Resize(width, height, ratio_);
}

void QtDrawSurface::Resize(std::int32_t width, std::int32_t height, qreal devicePixelRatio) {
    EndDrawing();
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    if (ratio != ratio_) {
        sprites_.clear();
        spriteColours_ = 0;
        outlines_.clear();
    }
    ratio_ = ratio;
    const int logicalWidth = std::max(1, width);
    const int logicalHeight = std::max(1, height);
    // Nothing of the old picture is kept: the caller draws the whole client area again, and a
    // copy would leave stale text where the new layout draws nothing (the gutters).
    image_ =
        QImage(qCeil(logicalWidth * ratio_), qCeil(logicalHeight * ratio_), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dpi_ * 10000.0 / 254.0);
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.setDevicePixelRatio(ratio_);
    image_.fill(Qt::white);
    const bool known = !changedRect_.isEmpty();
    changedRect_ = QRect(0, 0, logicalWidth, logicalHeight);
    if (!known && changed_) changed_();
}

void QtDrawSurface::SetChangedCallback(std::function<void()> changed) {
    changed_ = std::move(changed);
    if (changed_ && !changedRect_.isEmpty()) changed_();
}

const QImage& QtDrawSurface::Image() const {
    EndDrawing();
    return image_;
}

QRect QtDrawSurface::TakeChangedRect() {
    EndDrawing();
    return std::exchange(changedRect_, QRect());
}

QPainter& QtDrawSurface::Painter() {
    if (!painter_.isActive()) painter_.begin(&image_);
    return painter_;
}

void QtDrawSurface::FlushGlyphs() const {
    if (pendingGlyphs_.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(*pendingFont_);
    run.setGlyphIndexes(pendingGlyphs_);
    run.setPositions(pendingPositions_);
    painter_.setPen(pendingColour_);
    painter_.drawGlyphRun(QPointF(), run);
    pendingGlyphs_.clear();
    pendingPositions_.clear();
    pendingDevice_ = QRect();
}

void QtDrawSurface::EndDrawing() const {
    FlushGlyphs();
    if (painter_.isActive()) painter_.end();
}

void QtDrawSurface::Touched(const QRect& rect) {
    const QRect logical(0, 0, qFloor(image_.width() / ratio_), qFloor(image_.height() / ratio_));
    const QRect touched = rect & logical;
    if (touched.isEmpty()) return;
    const bool first = changedRect_.isEmpty();
    changedRect_ |= touched;
    if (first && changed_) changed_();
}

QtDrawSurface::Font& QtDrawSurface::Selected() {
    auto it = fonts_.find(objects_.font.id);
    return it != fonts_.end() ? *it->second : DefaultFont();
}

// Made when first needed: the panes select fonts of their own, and resolving a face costs a font
// match at start-up.
QtDrawSurface::Font& QtDrawSurface::DefaultFont() const {
    if (!defaultFont_) {
        FontRequest defaultRequest{};
        defaultRequest.weight = kFontWeightNormal;
        defaultFont_ = std::make_unique<Font>(QFontFromRequest(defaultRequest, dpi_), &image_);
    }
    return *defaultFont_;
}

QFont QtDrawSurface::FontOf(FontHandle font) const {
    auto it = fonts_.find(font.id);
    return (it != fonts_.end() ? *it->second : DefaultFont()).font;
}

FontHandle QtDrawSurface::CreateFontIndirect(const FontRequest& request) {
    const FontHandle font{objects_.nextId++};
    fonts_[font.id] = std::make_unique<Font>(QFontFromRequest(request, dpi_), &image_);
    return font;
}

bool QtDrawSurface::DeleteObject(FontHandle font) {
    if (font.id < SurfaceObjects::kFirstCreatedId) return false;
    FlushGlyphs();  // queued glyphs may use the font's raw fonts
    if (!fonts_.contains(font.id)) return false;
    // Sprites and point outlines are known by their raw fonts' addresses, which may come again.
    sprites_.clear();
    spriteColours_ = 0;
    outlines_.clear();
    fonts_.erase(font.id);
    return true;
}

FontHandle QtDrawSurface::SelectObject(FontHandle font) {
    if (font.id != kDefaultFontId && !fonts_.contains(font.id)) return FontHandle{};
    return std::exchange(objects_.font, font);
}

TextMetrics QtDrawSurface::GetTextMetrics() {
    const Font& font = Selected();
    return TextMetrics{font.height, font.ascent, font.metrics.descent(), font.metrics.maxWidth(),
                       font.hebrew ? kHebrewCharset : kDefaultCharset};
}

TextExtent QtDrawSurface::GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                               std::int32_t maxExtent) {
    return GetTextExtentExPointAs(text, nullptr, count, maxExtent);
}

TextExtent QtDrawSurface::GetTextExtentExPointAs(const char16_t* text, const char16_t* shownAs,
                                                 std::int32_t count, std::int32_t maxExtent) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    TextExtent extent{0, 0, font.height};
    for (std::int32_t i = 0; i < n; ++i) {
        extent.width += font.Advance(font.Shown(text[i], shownAs ? shownAs[i] : 0));
        if (extent.width <= maxExtent) extent.fit = i + 1;
    }
    return extent;
}

// Draws the units left to right from x, the text cell's top at top. A point stands over the
// letter drawn right after it (points are stored just before their letter), or over the letter
// before it when none follows.
void QtDrawSurface::DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                              const char16_t* shownAs, std::int32_t count, const QRect* clip) {
    QVarLengthArray<char16_t, 64> shown(count);
    QVarLengthArray<Font::Entry*, 64> entry(count);
    QVarLengthArray<std::int32_t, 64> left(count + 1);
    left[0] = x;
    for (std::int32_t i = 0; i < count; ++i) {
        shown[i] = font.Shown(text[i], shownAs ? shownAs[i] : 0);
        entry[i] = &font.Measured(shown[i]);
        left[i + 1] = left[i] + entry[i]->advance;
    }
    const std::int32_t width = left[count] - x;

    if (objects_.bkMode == BkMode::Opaque && width > 0) {
        QRect cell(x, top, width, font.height);
        if (clip) cell &= *clip;
        if (!cell.isEmpty()) {
            FlushGlyphs();
            Painter().fillRect(cell, ToQColor(objects_.bkColour));
            Touched(cell);
        }
    }
    const QColor colour = ToQColor(objects_.textColour);
    const int baseline = top + font.ascent;

    auto shapeAt = [&](std::int32_t i) -> const Shape& {
        return font.ShapeOf(*entry[i], shown[i], &image_);
    };
    auto isPoint = [&](std::int32_t i) { return shapeAt(i).mark; };
    for (std::int32_t i = 0; i < count; ++i) {
        const Shape& shape = shapeAt(i);
        if (shape.blank) continue;
        if (!shape.mark) {
            AddGlyphs(shape, QPointF(left[i], baseline), colour, clip);
            continue;
        }
        std::int32_t letter = i + 1;
        while (letter < count && isPoint(letter)) ++letter;
        if (letter == count) {
            letter = i - 1;
            while (letter >= 0 && isPoint(letter)) --letter;
        }
        const double centre =
            letter >= 0 ? (left[letter] + left[letter + 1]) / 2.0 : double(left[i]);
        AddGlyphs(shape, QPointF(centre - shape.markInk.center().x(), baseline), colour, nullptr);
    }
}

// The device pixels a shape paints with the pen on the device pixel (0, 0), found by painting it
// once on a scratch image.
QRect QtDrawSurface::PaintedPixels(const Shape& shape) const {
    const QRect box = DeviceRect(shape.ink, ratio_).adjusted(-4, -4, 4, 4);
    // One scratch image and painter serve every shape: a painter costs more than a glyph.
    if (scratch_.width() < box.width() || scratch_.height() < box.height()) {
        if (scratchPainter_.isActive()) scratchPainter_.end();
        scratch_ = QImage(std::max(box.width(), scratch_.width()),
                          std::max(box.height(), scratch_.height()), QImage::Format_RGB32);
    }
    if (!scratchPainter_.isActive()) scratchPainter_.begin(&scratch_);
    scratchPainter_.resetTransform();
    scratchPainter_.fillRect(QRect(QPoint(0, 0), box.size()), Qt::white);
    scratchPainter_.scale(ratio_, ratio_);
    scratchPainter_.translate(-box.x() / ratio_, -box.y() / ratio_);
    scratchPainter_.setPen(Qt::black);
    for (const Shape::Part& part : shape.parts) {
        QGlyphRun run;
        run.setRawFont(*part.raw);
        run.setGlyphIndexes({part.glyph});
        run.setPositions({part.offset});
        scratchPainter_.drawGlyphRun(QPointF(), run);
    }
    int left = box.width(), right = -1, top = box.height(), bottom = -1;
    for (int y = 0; y < box.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(box.topLeft());
}

// Whether the shape at the pen position can paint outside the clip.
bool QtDrawSurface::LeavesClip(const Shape& shape, QPointF origin, const QRect& ink,
                               const QRect& clip) {
    // A pixel on every side for antialiasing: inside that, nothing can be cut.
    if (clip.contains(ink)) return false;
    const QPointF device = origin * ratio_;
    const QPoint whole = device.toPoint();
    // Glyphs placed between device pixels are drawn at another phase than the one measured.
    const int slack = (device == QPointF(whole)) ? 0 : 1;
    if (!shape.painted) const_cast<Shape&>(shape).painted = PaintedPixels(shape);
    const QRect painted = shape.painted->translated(whole).adjusted(-slack, -slack, slack, slack);
    const QRect deviceClip = DeviceRect(clip, ratio_);
    return !painted.isEmpty() && !deviceClip.contains(painted);
}

// Queues the shape's glyphs at the pen position, or draws them clipped at once when they would
// paint outside the clip.
void QtDrawSurface::AddGlyphs(const Shape& shape, QPointF origin, const QColor& colour,
                              const QRect* clip) {
    // A pixel on every side for antialiasing and the glyph's sub-pixel placement. At a whole
    // pixel that is the shape's own box moved there.
    const QPoint whole = origin.toPoint();
    const QRect ink = QPointF(whole) == origin
                          ? shape.inkBox.translated(whole)
                          : shape.ink.translated(origin).adjusted(-1, -1, 1, 1).toAlignedRect();
    if (clip && LeavesClip(shape, origin, ink, *clip)) {
        DrawClipped(shape, origin, colour, *clip);
        Touched(ink & *clip);
        return;
    }
    Painter();
    const QRect device = DeviceRect(ink, ratio_).adjusted(-2, -2, 2, 2);
    for (const Shape::Part& part : shape.parts) {
        if (shape.mark) {
            const PointOutline& outline = OutlineOf(part.raw, part.glyph);
            if (outline.fitted) {
                DrawFittedPoint(part.raw, part.glyph, outline, origin + part.offset, colour,
                                device);
                continue;
            }
        }
        if (DrawSprite(part.raw, part.glyph, origin + part.offset, colour)) continue;
        if (part.raw != pendingFont_ || colour != pendingColour_) {
            FlushGlyphs();
            pendingFont_ = part.raw;
            pendingColour_ = colour;
        }
        // After the flush, which forgets the pixels of the glyphs it draws.
        pendingDevice_ |= device;
        pendingGlyphs_.push_back(part.glyph);
        pendingPositions_.push_back(origin + part.offset);
    }
    Touched(ink);
}

const PointOutline& QtDrawSurface::OutlineOf(const QRawFont* raw, quint32 glyph) const {
    auto [it, made] = outlines_.try_emplace({raw, glyph});
    if (made) it->second = FitPointToPixels(*raw, glyph, ratio_);
    return it->second;
}

// Draws a point from its outline moved onto the pixel grid: copied from a sprite where one serves,
// else filled at once, after the queued glyphs whose pixels (device) it may share.
void QtDrawSurface::DrawFittedPoint(const QRawFont* raw, quint32 glyph, const PointOutline& outline,
                                    QPointF position, const QColor& colour, const QRect& device) {
    const QPointF fitted = FittedPointPosition(outline, position, ratio_);
    if (DrawSprite(raw, glyph, fitted, colour, &outline)) return;
    if (pendingDevice_.intersects(device)) FlushGlyphs();
    FillOutline(Painter(), outline, fitted, colour);
}

void QtDrawSurface::SetGlyphSprites(bool on) {
    spritesOn_ = on;
}

std::vector<QtDrawSurface::SpriteMask> QtDrawSurface::SpriteMasks() const {
    std::vector<SpriteMask> masks;
    for (const auto& [key, sprite] : sprites_) {
        if (!sprite->usable) continue;
        SpriteMask mask{*key.raw, key.glyph, key.outline, sprite->phase, {}};
        for (const Sprite::Span& span : sprite->spans) {
            for (std::int32_t i = 0; i < span.length; ++i) {
                mask.touched.push_back(QPoint(span.dx + i, span.dy));
            }
        }
        masks.push_back(std::move(mask));
    }
    return masks;
}

// A scratch image at the surface's ratio, at least the box's size.
QImage& QtDrawSurface::SpriteScratch(const QRect& box) const {
    if (spriteScratch_.width() < box.width() || spriteScratch_.height() < box.height() ||
        spriteScratch_.devicePixelRatio() != ratio_) {
        spriteScratch_ =
            QImage(std::max(box.width(), spriteScratch_.width()),
                   std::max(box.height(), spriteScratch_.height()), QImage::Format_RGB32);
        spriteScratch_.setDevicePixelRatio(ratio_);
    }
    return spriteScratch_;
}

namespace {

// Paints the glyph (or the point's fitted outline) in the pen colour over the background, its
// whole device position at -box.topLeft() of the image and its fraction at phase, as the surface's
// own painter would: same ratio, same transform, positions that are exact in both.
void PaintGlyphAt(QImage& image, const QRect& box, const QRawFont& raw, quint32 glyph,
                  QPointF phase, const PointOutline* outline, QColor pen, QColor background) {
    const qreal ratio = image.devicePixelRatio();
    image.fill(background);
    QPainter painter(&image);
    const QPointF position((-box.x() + phase.x()) / ratio, (-box.y() + phase.y()) / ratio);
    if (outline) {
        FillOutline(painter, *outline, position, pen);
        return;
    }
    painter.setPen(pen);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({position});
    painter.drawGlyphRun(QPointF(), run);
}

}  // namespace

// The sprite of the glyph at a device phase: quarters, the phase in quarter pixels, tells sprites
// apart; phase is the exact fraction (for a fitted point's outline, its own vertical fraction).
QtDrawSurface::Sprite& QtDrawSurface::SpriteFor(const QRawFont* raw, quint32 glyph, QPoint quarters,
                                                QPointF phase, const PointOutline* outline) const {
    const SpriteKey key{raw, glyph, quarters.x() * 4 + quarters.y(), outline != nullptr};
    std::unique_ptr<Sprite>& slot = sprites_[key];
    if (slot) return *slot;
    slot = std::make_unique<Sprite>();
    Sprite& sprite = *slot;
    sprite.phase = phase;
    const QRectF ink = raw->boundingRect(glyph);
    const QRect box = DeviceRect(ink, ratio_).adjusted(-4, -4, 5, 5);
    sprite.scratchBox = box;
    QImage& scratch = SpriteScratch(box);
    PaintGlyphAt(scratch, box, *raw, glyph, phase, outline, Qt::white, Qt::black);
    int left = box.width(), right = -1, top = box.height(), bottom = -1;
    for (int y = 0; y < box.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < box.width();) {
            if ((line[x] & 0xFFFFFF) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < box.width() && (line[x] & 0xFFFFFF) != 0) ++x;
            sprite.spans.push_back(Sprite::Span{box.x() + start, box.y() + y, x - start});
            sprite.pixels += x - start;
            left = std::min(left, start);
            right = std::max(right, x - 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Ink on the scratch image's edge may have been cut: such a glyph is left to Qt.
    const bool cut = right >= 0 && (left == 0 || top == 0 || right == box.width() - 1 ||
                                    bottom == box.height() - 1);
    sprite.usable = !cut;
    if (right >= 0)
        sprite.box = QRect(QPoint(left, top), QPoint(right, bottom)).translated(box.topLeft());
    return sprite;
}

// Copies the glyph's pre-blended pixels to the image when it stands at a whole or quarter device
// position, wholly inside the image, and every pixel it touches holds one background colour.
// Otherwise (a point over a letter, ink over ink, the edge of a highlight) Qt must blend it, and
// nothing is drawn here.
bool QtDrawSurface::DrawSprite(const QRawFont* raw, quint32 glyph, QPointF position,
                               const QColor& colour, const PointOutline* outline) {
    if (!spritesOn_ || (ratio_ != 1.0 && ratio_ != 2.0)) return false;
    // Qt draws larger glyphs as outlines, and a run of them as one outline, where two glyphs'
    // edges in one pixel do not blend one after the other: those stay with Qt.
    if (raw->pixelSize() * ratio_ >= MaxCachedGlyphSize()) return false;
    const QPointF device = position * ratio_;
    const double wholeX = std::floor(device.x());
    const double wholeY = std::floor(device.y());
    const double quarterX = (device.x() - wholeX) * 4;
    const double fractionY = device.y() - wholeY;
    const double quarterY = fractionY * 4;
    if (quarterX != std::floor(quarterX)) return false;
    // A fitted point stands at the same vertical fraction wherever it is: its sprite is made there.
    if (!outline && quarterY != std::floor(quarterY)) return false;
    if (std::abs(wholeX) > 1e6 || std::abs(wholeY) > 1e6) return false;
    const QPoint whole{int(wholeX), int(wholeY)};
    const QPoint quarters{int(quarterX), outline ? 0 : int(quarterY)};
    const QPointF phase(quarterX / 4, outline ? fractionY : quarterY / 4);
    Sprite& sprite = SpriteFor(raw, glyph, quarters, phase, outline);
    if (!sprite.usable) return false;
    if (sprite.spans.empty()) return true;  // Qt would paint nothing
    const QRect target = sprite.box.translated(whole);
    if (target.left() < 0 || target.top() < 0 || target.right() >= image_.width() ||
        target.bottom() >= image_.height()) {
        return false;
    }
    // Glyphs still queued might paint under the sprite: they go first.
    if (pendingDevice_.intersects(target)) FlushGlyphs();

    // One look at the image's memory: the painter holds it, so it is not shared.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto at = [&](const Sprite::Span& span) {
        return reinterpret_cast<QRgb*>(bits + (whole.y() + span.dy) * stride) + whole.x() + span.dx;
    };
    const QRgb background = *at(sprite.spans.front());
    for (const Sprite::Span& span : sprite.spans) {
        const QRgb* line = at(span);
        for (std::int32_t i = 0; i < span.length; ++i) {
            if (line[i] != background) return false;
        }
    }
    const QRgb pen = colour.rgb();
    auto found = std::find_if(sprite.colours.begin(), sprite.colours.end(), [&](const auto& c) {
        return c.pen == pen && c.background == background;
    });
    if (found == sprite.colours.end()) {
        if (spriteColours_ + sprite.pixels > kSpritePixelLimit) {
            if (spriteColours_ == 0) return false;  // a glyph too big to keep
            // Start again; the glyph at hand is made anew.
            sprites_.clear();
            spriteColours_ = 0;
            return DrawSprite(raw, glyph, position, colour, outline);
        }
        Sprite::Colours made{pen, background, true, {}};
        made.pixels.reserve(sprite.pixels);
        QImage& scratch = SpriteScratch(sprite.scratchBox);
        PaintGlyphAt(scratch, sprite.scratchBox, *raw, glyph, phase, outline, colour,
                     QColor(background));
        const QRect box = sprite.scratchBox;
        std::size_t at = 0;
        for (int y = 0; y < box.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < box.width(); ++x) {
                const bool touched = at < sprite.spans.size() &&
                                     sprite.spans[at].dy == box.y() + y &&
                                     x >= sprite.spans[at].dx - box.x() &&
                                     x < sprite.spans[at].dx - box.x() + sprite.spans[at].length;
                if (touched) {
                    made.pixels.push_back(line[x]);
                    if (x == sprite.spans[at].dx - box.x() + sprite.spans[at].length - 1) ++at;
                } else if (line[x] != background) {
                    made.exact = false;
                }
            }
        }
        spriteColours_ += sprite.pixels;
        sprite.colours.push_back(std::move(made));
        found = sprite.colours.end() - 1;
    }
    if (!found->exact) return false;
    const QRgb* from = found->pixels.data();
    for (const Sprite::Span& span : sprite.spans) {
        std::copy(from, from + span.length, at(span));
        from += span.length;
    }
    ++spritesDrawn_;
    return true;
}

// Draws the shape as if clipped: the pixels it may paint outside the clip are kept before and put
// back after, so Qt needs no clip of its own (which would cost a table over the whole image).
void QtDrawSurface::DrawClipped(const Shape& shape, QPointF origin, const QColor& colour,
                                const QRect& clip) {
    FlushGlyphs();
    const QPointF device = origin * ratio_;
    const QPoint whole = device.toPoint();
    const int slack = (device == QPointF(whole)) ? 1 : 2;
    if (!shape.painted) const_cast<Shape&>(shape).painted = PaintedPixels(shape);
    const QRect area =
        shape.painted->translated(whole).adjusted(-slack, -slack, slack, slack) & image_.rect();
    if (area.isEmpty()) return;
    const QRect deviceClip = DeviceRect(clip, ratio_);

    QVarLengthArray<QRgb, 4096> kept(qsizetype(area.width()) * area.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y)) + area.left();
        std::copy(line, line + area.width(),
                  kept.data() + qsizetype(y - area.top()) * area.width());
    }
    QPainter& painter = Painter();
    painter.setPen(colour);
    for (const Shape::Part& part : shape.parts) {
        QGlyphRun run;
        run.setRawFont(*part.raw);
        run.setGlyphIndexes({part.glyph});
        run.setPositions({origin + part.offset});
        painter.drawGlyphRun(QPointF(), run);
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const QRgb* before = kept.data() + qsizetype(y - area.top()) * area.width() - area.left();
        const bool rowInside = y >= deviceClip.top() && y <= deviceClip.bottom();
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!rowInside || x < deviceClip.left() || x > deviceClip.right()) line[x] = before[x];
        }
    }
}

std::int32_t QtDrawSurface::DrawText(const char16_t* text, std::int32_t count, const Rect& rect) {
    return DrawTextAs(text, nullptr, count, rect);
}

std::int32_t QtDrawSurface::DrawTextAs(const char16_t* text, const char16_t* shownAs,
                                       std::int32_t count, const Rect& rect) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    std::int32_t width = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        width += font.Advance(font.Shown(text[i], shownAs ? shownAs[i] : 0));
    }
    const std::int32_t height = font.height;
    const std::int32_t x = rect.left + (rect.right - rect.left - width) / 2;
    const std::int32_t y = rect.top + (rect.bottom - rect.top - height) / 2;
    const QRect clip = ToQRect(rect);
    if (clip.isEmpty()) return height;
    DrawUnits(font, x, y, text, shownAs, n, &clip);
    return height;
}

void QtDrawSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                               const char16_t* text, std::int32_t count) {
    if (opaque && rect) {
        FlushGlyphs();
        Painter().fillRect(ToQRect(*rect), ToQColor(objects_.bkColour));
        Touched(ToQRect(*rect));
    }
    DrawUnits(Selected(), x, y, text, nullptr, LengthOf(text, count), nullptr);
}

void QtDrawSurface::FillRect(const Rect& rect, BrushHandle brush) {
    const std::optional<Colour> colour = objects_.BrushColour(brush);
    if (!colour) return;
    FlushGlyphs();
    Painter().fillRect(ToQRect(rect), ToQColor(*colour));
    Touched(ToQRect(rect));
}

void QtDrawSurface::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
    const std::int32_t width = right - left;
    const std::int32_t height = bottom - top;
    if (width <= 0 || height <= 0) return;
    const std::optional<Colour> pen = objects_.PenColour(objects_.pen);
    const std::optional<Colour> brush = objects_.BrushColour(objects_.brush);
    FlushGlyphs();
    QPainter& painter = Painter();
    if (brush) {
        const QRect inside =
            pen ? QRect(left + 1, top + 1, width - 2, height - 2) : QRect(left, top, width, height);
        if (!inside.isEmpty()) painter.fillRect(inside, ToQColor(*brush));
    }
    if (pen) {
        const QColor c = ToQColor(*pen);
        painter.fillRect(QRect(left, top, width, 1), c);
        painter.fillRect(QRect(left, bottom - 1, width, 1), c);
        painter.fillRect(QRect(left, top, 1, height), c);
        painter.fillRect(QRect(right - 1, top, 1, height), c);
    }
    Touched(QRect(left, top, width, height));
}

void QtDrawSurface::BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() < std::size_t(bitmap.width) * std::size_t(bitmap.height)) {
        return;
    }
    QImage picture(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (std::int32_t row = 0; row < bitmap.height; ++row) {
        for (std::int32_t column = 0; column < bitmap.width; ++column) {
            const Colour c = bitmap.pixels[std::size_t(row) * bitmap.width + column];
            picture.setPixel(column, row, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    // In whole device pixels, so that no edge is blended at any ratio. The picture's paper is the
    // surface's background colour (the index list sets its paper there) when the picture has
    // it; its other colours are ink, whose one-pixel lines keep one width at every ratio.
    const QRgb background = ToQColor(objects_.bkColour).rgb();
    const bool hasPaper = std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [&](Colour c) {
        return (c & 0xFFFFFF) == objects_.bkColour;
    });
    FlushGlyphs();
    Painter();  // the painter holds the image, so it is not shared: its pixels are written here
    PaintPixelPicture(image_, QPoint(x, y), ratio_, picture,
                      hasPaper ? std::optional<QRgb>(background) : std::nullopt);
    Touched(QRect(x, y, bitmap.width, bitmap.height));
}

std::int32_t QtDrawSurface::GetDeviceCaps(DeviceCap) {
    return dpi_;
}

namespace {

// A family that several foundries make is listed by Qt once per foundry, as "Name [Foundry]";
// the name alone finds the family, and the reader lists it once.
QString WithoutFoundry(const QString& family) {
    if (!family.endsWith(u']')) return family;
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    return open > 0 ? family.left(open) : family;
}

// Whether the face itself, not a fallback Qt finds for it, has a glyph for alef. A face without
// Hebrew letters of its own shows the book in whatever face Qt falls back to, or, a symbol face,
// shows nothing of it but its punctuation: such faces are not offered.
bool DrawsHebrewLetters(const QString& family) {
    QFont font(family);
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && raw.supportsCharacter(kAlef);
}

}  // namespace

void QtDrawSurface::EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) {
    QStringList listed;
    for (const QString& listedFamily : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(listedFamily)) continue;
        const QString family = WithoutFoundry(listedFamily);
        if (listed.contains(family) || !DrawsHebrewLetters(family)) continue;
        listed.append(family);
        EnumeratedFont face{};
        const std::u16string name = family.toStdU16String();
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kFaceNameUnits - 1),
                    face.faceName);
        face.charSet = QFontDatabase::writingSystems(family).contains(QFontDatabase::Hebrew)
                           ? kHebrewCharset
                           : kDefaultCharset;
        if (callback(face) == 0) return;
    }
}
