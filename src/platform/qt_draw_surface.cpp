#include "platform/qt_draw_surface.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <utility>
#include <vector>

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

// A created font with its metrics and the advances measured so far.
struct QtDrawSurface::Font {
    QFont font;
    QFontMetrics metrics;
    bool rawPositions;  // a symbol-encoded face that carries its own glyphs on 8-bit positions
    bool hebrew;        // the face has Hebrew letters
    std::unordered_map<char16_t, std::int32_t> advances;

    Font(const QFont& f, const QPaintDevice* device) : font(f), metrics(f, device) {
        const auto systems = QFontDatabase::writingSystems(QFontInfo(f).family());
        rawPositions = systems.contains(QFontDatabase::Symbol);
        hebrew = systems.contains(QFontDatabase::Hebrew);
    }

    // The character that shows for a unit in this face.
    char16_t Shown(char16_t unit) const {
        if (rawPositions) return unit;
        const char16_t hebrew = HebrewForFontPosition(unit);
        return hebrew != 0 ? hebrew : unit;
    }

    std::int32_t Advance(char16_t unit) {
        auto it = advances.find(unit);
        if (it != advances.end()) return it->second;
        const char16_t shown = Shown(unit);
        const std::int32_t advance =
            (shown < 32 || IsMark(shown)) ? 0 : metrics.horizontalAdvance(QChar(shown));
        advances.emplace(unit, advance);
        return advance;
    }
};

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

QtDrawSurface::QtDrawSurface(std::int32_t width, std::int32_t height, std::int32_t dpi)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32), dpi_(dpi) {
    const int dotsPerMetre = qRound(dpi * 10000.0 / 254.0);
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.fill(Qt::white);
    FontRequest defaultRequest{};
    defaultRequest.weight = kFontWeightNormal;
    fonts_[kDefaultFontId] =
        std::make_unique<Font>(QFontFromRequest(defaultRequest, dpi_), &image_);
}

QtDrawSurface::~QtDrawSurface() = default;

void QtDrawSurface::Resize(std::int32_t width, std::int32_t height) {
    QImage resized(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    resized.setDotsPerMeterX(image_.dotsPerMeterX());
    resized.setDotsPerMeterY(image_.dotsPerMeterY());
    resized.fill(Qt::white);
    {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    Changed();
}

void QtDrawSurface::Changed() {
    if (changed_) changed_();
}

QtDrawSurface::Font& QtDrawSurface::Selected() {
    auto it = fonts_.find(objects_.font.id);
    return it != fonts_.end() ? *it->second : *fonts_.at(kDefaultFontId);
}

QFont QtDrawSurface::FontOf(FontHandle font) const {
    auto it = fonts_.find(font.id);
    return (it != fonts_.end() ? it->second : fonts_.at(kDefaultFontId))->font;
}

FontHandle QtDrawSurface::CreateFontIndirect(const FontRequest& request) {
    const FontHandle font{objects_.nextId++};
    fonts_[font.id] = std::make_unique<Font>(QFontFromRequest(request, dpi_), &image_);
    return font;
}

PenHandle QtDrawSurface::CreatePen(Colour colour) {
    return objects_.AddPen(colour);
}

BrushHandle QtDrawSurface::CreateSolidBrush(Colour colour) {
    return objects_.AddBrush(colour);
}

BrushHandle QtDrawSurface::GetStockObject(StockBrush which) {
    return StockBrushHandle(which);
}

PenHandle QtDrawSurface::GetStockObject(StockPen which) {
    return StockPenHandle(which);
}

bool QtDrawSurface::DeleteObject(FontHandle font) {
    if (font.id < SurfaceObjects::kFirstCreatedId) return false;
    return fonts_.erase(font.id) == 1;
}

bool QtDrawSurface::DeleteObject(PenHandle pen) {
    return objects_.DeletePen(pen);
}

bool QtDrawSurface::DeleteObject(BrushHandle brush) {
    return objects_.DeleteBrush(brush);
}

FontHandle QtDrawSurface::SelectObject(FontHandle font) {
    if (!fonts_.contains(font.id)) return FontHandle{};
    return std::exchange(objects_.font, font);
}

PenHandle QtDrawSurface::SelectObject(PenHandle pen) {
    return objects_.SelectPen(pen);
}

BrushHandle QtDrawSurface::SelectObject(BrushHandle brush) {
    return objects_.SelectBrush(brush);
}

TextMetrics QtDrawSurface::GetTextMetrics() {
    const Font& font = Selected();
    return TextMetrics{font.metrics.height(), font.metrics.ascent(), font.metrics.descent(),
                       font.metrics.maxWidth(), font.hebrew ? kHebrewCharset : kDefaultCharset};
}

TextExtent QtDrawSurface::GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                               std::int32_t maxExtent) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    TextExtent extent{0, 0, font.metrics.height()};
    for (std::int32_t i = 0; i < n; ++i) {
        extent.width += font.Advance(text[i]);
        if (extent.width <= maxExtent) extent.fit = i + 1;
    }
    return extent;
}

// Draws the units left to right from x, the text cell's top at top. A point stands over the
// letter drawn right after it (points are stored just before their letter), or over the letter
// before it when none follows.
void QtDrawSurface::DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                              std::int32_t count, const QRect* clip) {
    std::vector<std::int32_t> left(std::size_t(count) + 1, x);
    for (std::int32_t i = 0; i < count; ++i) left[i + 1] = left[i] + font.Advance(text[i]);
    const std::int32_t width = left[count] - x;

    QPainter painter(&image_);
    if (clip) painter.setClipRect(*clip);
    if (objects_.bkMode == BkMode::Opaque && width > 0) {
        painter.fillRect(QRect(x, top, width, font.metrics.height()), ToQColor(objects_.bkColour));
    }
    painter.setFont(font.font);
    painter.setPen(ToQColor(objects_.textColour));
    const int baseline = top + font.metrics.ascent();

    auto isPoint = [&](std::int32_t i) { return IsMark(font.Shown(text[i])); };
    for (std::int32_t i = 0; i < count; ++i) {
        const char16_t shown = font.Shown(text[i]);
        if (shown < 32 || shown == u' ') continue;
        const QString glyph(QChar{shown});
        if (!isPoint(i)) {
            painter.drawText(QPointF(left[i], baseline), glyph);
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
        const QRectF ink = font.metrics.boundingRect(QChar{shown});
        painter.drawText(QPointF(centre - ink.center().x(), baseline), glyph);
    }
}

std::int32_t QtDrawSurface::DrawText(const char16_t* text, std::int32_t count, const Rect& rect) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    std::int32_t width = 0;
    for (std::int32_t i = 0; i < n; ++i) width += font.Advance(text[i]);
    const std::int32_t height = font.metrics.height();
    const std::int32_t x = rect.left + (rect.right - rect.left - width) / 2;
    const std::int32_t y = rect.top + (rect.bottom - rect.top - height) / 2;
    const QRect clip = ToQRect(rect);
    if (clip.isEmpty()) return height;
    DrawUnits(font, x, y, text, n, &clip);
    Changed();
    return height;
}

void QtDrawSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                               const char16_t* text, std::int32_t count) {
    if (opaque && rect) {
        QPainter painter(&image_);
        painter.fillRect(ToQRect(*rect), ToQColor(objects_.bkColour));
    }
    DrawUnits(Selected(), x, y, text, LengthOf(text, count), nullptr);
    Changed();
}

Colour QtDrawSurface::SetTextColor(Colour colour) {
    return std::exchange(objects_.textColour, colour & 0xFFFFFF);
}

Colour QtDrawSurface::SetBkColor(Colour colour) {
    return std::exchange(objects_.bkColour, colour & 0xFFFFFF);
}

BkMode QtDrawSurface::SetBkMode(BkMode mode) {
    return std::exchange(objects_.bkMode, mode);
}

void QtDrawSurface::FillRect(const Rect& rect, BrushHandle brush) {
    const std::optional<Colour> colour = objects_.BrushColour(brush);
    if (!colour) return;
    QPainter painter(&image_);
    painter.fillRect(ToQRect(rect), ToQColor(*colour));
    Changed();
}

void QtDrawSurface::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
    const std::int32_t width = right - left;
    const std::int32_t height = bottom - top;
    if (width <= 0 || height <= 0) return;
    const std::optional<Colour> pen = objects_.PenColour(objects_.pen);
    const std::optional<Colour> brush = objects_.BrushColour(objects_.brush);
    QPainter painter(&image_);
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
    Changed();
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
    QPainter painter(&image_);
    painter.drawImage(x, y, picture);
    Changed();
}

std::int32_t QtDrawSurface::GetDeviceCaps(DeviceCap) {
    return dpi_;
}

void QtDrawSurface::EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) {
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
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
