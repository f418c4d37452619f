#include "platform/qt_draw_surface.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/hebrew_letters.h"
#include "platform/device_pictures.h"
#include "platform/qt_surface_records.h"

namespace {

constexpr std::uint32_t kDefaultFontId = SurfaceObjects::kDefaultFontId;

QString FaceNameOf(const char16_t (&faceName)[kFaceNameUnits]) {
    const char16_t* end = std::find(faceName, faceName + kFaceNameUnits, u'\0');
    return QString::fromUtf16(faceName, end - faceName);
}

}  // namespace

using qt_surface::DeviceRect;
using qt_surface::LengthOf;
using qt_surface::ToQColor;
using qt_surface::ToQRect;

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
        ForgetSprites();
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
    imageWidth_ = image_.width();
    imageHeight_ = image_.height();
    inkFrom_.assign(std::size_t(image_.height()), 0);
    inkTo_.assign(std::size_t(image_.height()), 0);
    PaperFilled(QRect(0, 0, logicalWidth, logicalHeight), QColor(Qt::white).rgb());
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
    if (!pixels_) {
        painter_.begin(&image_);
        pixels_ = image_.bits();
        bytesPerLine_ = image_.bytesPerLine();
    }
    return painter_;
}

void QtDrawSurface::FlushGlyphs() const {
    if (pendingGlyphs_.isEmpty()) return;
    // Only the drawing at hand changes: the picture handed out is the one drawn.
    if (pendingFilled_) const_cast<QtDrawSurface*>(this)->CopyApartGlyphs();
    if (!pendingGlyphs_.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(*pendingFont_);
        run.setGlyphIndexes(pendingGlyphs_);
        run.setPositions(pendingPositions_);
        painter_.setPen(pendingColour_);
        painter_.drawGlyphRun(QPointF(), run);
    }
    pendingGlyphs_.clear();
    pendingPositions_.clear();
    pendingQueued_.clear();
    pendingUnknown_ = false;
    pendingFilled_ = false;
    pendingDevice_ = QRect();
}

void QtDrawSurface::EndDrawing() const {
    FlushGlyphs();
    if (painter_.isActive()) painter_.end();
    pixels_ = nullptr;
}

// Drawing that may change any pixel of the device rectangle.
void QtDrawSurface::InkedBox(const QRect& device) {
    const QRect rows = device & paper_;
    for (int y = rows.top(); y <= rows.bottom(); ++y) Inked(y, device.left(), device.right());
}

// A fill of the logical rectangle in one colour: where whole device pixels stand for logical
// ones (at ratios 1 and 2), its device pixels are then known to hold that colour.
void QtDrawSurface::PaperFilled(const QRect& logical, QRgb colour) {
    if (ratio_ != 1.0 && ratio_ != 2.0) {
        paper_ = QRect();
        return;
    }
    const int r = int(ratio_);
    paper_ = QRect(logical.x() * r, logical.y() * r, logical.width() * r, logical.height() * r) &
             image_.rect();
    paperColour_ = colour;
    for (int y = paper_.top(); y <= paper_.bottom(); ++y) {
        inkFrom_[std::size_t(y)] = std::numeric_limits<int>::max();
        inkTo_[std::size_t(y)] = std::numeric_limits<int>::min();
    }
}

// The image in logical pixels.
QRect QtDrawSurface::LogicalRect() const {
    return QRect(0, 0, qFloor(image_.width() / ratio_), qFloor(image_.height() / ratio_));
}

void QtDrawSurface::Touched(const QRect& rect) {
    const QRect touched = rect & LogicalRect();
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
    const QFont made = QFontFromRequest(request, dpi_);
    for (const auto& [id, known] : fonts_) {
        if (known->font == made) {
            fonts_[font.id] = known;
            return font;
        }
    }
    fonts_[font.id] = std::make_shared<Font>(made, &image_);
    return font;
}

bool QtDrawSurface::DeleteObject(FontHandle font) {
    if (font.id < SurfaceObjects::kFirstCreatedId) return false;
    FlushGlyphs();  // queued glyphs may use the font's raw fonts
    if (!fonts_.contains(font.id)) return false;
    // Sprites and point outlines are known by their raw fonts' addresses, which may come again.
    ForgetSprites();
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

void QtDrawSurface::FillRect(const Rect& rect, BrushHandle brush) {
    const std::optional<Colour> colour = objects_.BrushColour(brush);
    if (!colour) return;
    FlushGlyphs();
    Painter().fillRect(ToQRect(rect), ToQColor(*colour));
    PaperFilled(ToQRect(rect), ToQColor(*colour).rgb());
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
    InkedBox(DeviceRect(QRect(left, top, width, height), ratio_));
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

QImage BitmapPicture(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() < std::size_t(bitmap.width) * std::size_t(bitmap.height)) {
        return QImage();
    }
    QImage picture(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (std::int32_t row = 0; row < bitmap.height; ++row) {
        for (std::int32_t column = 0; column < bitmap.width; ++column) {
            const Colour c = bitmap.pixels[std::size_t(row) * bitmap.width + column];
            picture.setPixel(column, row, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    return picture;
}

void QtDrawSurface::BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) {
    const QImage picture = BitmapPicture(bitmap);
    if (picture.isNull()) return;
    // In whole device pixels, so that no edge is blended at any ratio. The picture's paper is the
    // surface's background colour (the index list sets its paper there) when the picture has
    // it; its other colours are ink, whose one-pixel lines keep one width at every ratio.
    const QRgb background = ToQColor(objects_.bkColour).rgb();
    const bool hasPaper = std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [&](Colour c) {
        return (c & 0xFFFFFF) == objects_.bkColour;
    });
    FlushGlyphs();
    Painter();  // the painter holds the image, so it is not shared: its pixels are written here
    InkedBox(DeviceRect(QRect(x, y, bitmap.width, bitmap.height), ratio_));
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
