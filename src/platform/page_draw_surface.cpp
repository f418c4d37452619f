#include "platform/page_draw_surface.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/hebrew_fallback.h"
#include "platform/pdf_actual_text.h"
#include "platform/point_placement.h"
#include "platform/qt_conversions.h"
#include "platform/qt_draw_surface.h"

namespace {

QRectF ToQRectF(const Rect& r) {
    return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

using qt_surface::IsMark;
using qt_surface::LengthOf;
using qt_surface::ToQColor;

// A created font with its metrics in surface units, and the advance and glyphs of each character
// met so far. The font's pixel size is in surface units: the painter's scale takes it to the page.
struct PageDrawSurface::Font {
    struct Glyph {
        QGlyphRun run;  // positions from the pen on the baseline
        QRectF ink;
    };
    struct Entry {
        std::int32_t advance = 0;
        bool mark = false;
        std::vector<Glyph> glyphs;
    };

    QFont font;
    QFontMetrics metrics;
    bool rawPositions;  // a symbol-encoded face that carries its own glyphs on 8-bit positions
    bool hebrew;
    std::unordered_map<char16_t, Entry> entries;

    explicit Font(const QFont& f) : font(f), metrics(f) {
        const auto systems = QFontDatabase::writingSystems(QFontInfo(f).family());
        rawPositions = systems.contains(QFontDatabase::Symbol);
        hebrew = systems.contains(QFontDatabase::Hebrew);
    }

    // The character that shows for a unit, as on the screen.
    char16_t Shown(char16_t unit, char16_t shownAs) const {
        return ShownCharacter(rawPositions, unit, shownAs);
    }

    const Entry& Of(char16_t shown) {
        auto [it, made] = entries.try_emplace(shown);
        if (made) Shape(shown, it->second);
        return it->second;
    }

    // Lays the one character out left to right as Qt's text drawing would, and keeps its glyphs.
    void Shape(char16_t shown, Entry& entry) {
        entry.mark = IsMark(shown);
        entry.advance = (shown < 32 || entry.mark) ? 0 : metrics.horizontalAdvance(QChar(shown));
        if (shown < 32 || shown == u' ') return;
        QTextLayout layout(QString(QChar{shown}), font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const qreal baseline = line.ascent();
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            QRectF ink;
            for (qsizetype i = 0; i < positions.size(); ++i) {
                positions[i] -= QPointF(0, baseline);
                ink |= run.rawFont().boundingRect(run.glyphIndexes()[i]).translated(positions[i]);
            }
            run.setPositions(positions);
            entry.glyphs.push_back(Glyph{run, ink});
        }
    }
};

PageDrawSurface::PageDrawSurface(QPainter& painter, std::int32_t dpi, PdfTextLog* log)
    : painter_(painter), dpi_(dpi), log_(log) {}

PageDrawSurface::~PageDrawSurface() = default;

PageDrawSurface::Font& PageDrawSurface::FontFor(std::uint32_t id) {
    auto it = fonts_.find(id);
    if (it != fonts_.end()) return *it->second;
    FontRequest defaultRequest{};
    defaultRequest.weight = kFontWeightNormal;
    auto& made = fonts_[SurfaceObjects::kDefaultFontId];
    if (!made) made = std::make_unique<Font>(QFontFromRequest(defaultRequest, dpi_));
    return *made;
}

PageDrawSurface::Font& PageDrawSurface::Selected() {
    return FontFor(objects_.font.id);
}

FontHandle PageDrawSurface::CreateFontIndirect(const FontRequest& request) {
    const FontHandle font{objects_.nextId++};
    fonts_[font.id] = std::make_unique<Font>(QFontFromRequest(request, dpi_));
    return font;
}

bool PageDrawSurface::DeleteObject(FontHandle font) {
    if (font.id < SurfaceObjects::kFirstCreatedId) return false;
    return fonts_.erase(font.id) == 1;
}

FontHandle PageDrawSurface::SelectObject(FontHandle font) {
    if (font.id != SurfaceObjects::kDefaultFontId && !fonts_.contains(font.id)) return FontHandle{};
    return std::exchange(objects_.font, font);
}

TextMetrics PageDrawSurface::GetTextMetrics() {
    const Font& font = Selected();
    return TextMetrics{font.metrics.height(), font.metrics.ascent(), font.metrics.descent(),
                       font.metrics.maxWidth(), font.hebrew ? kHebrewCharset : kDefaultCharset};
}

TextExtent PageDrawSurface::GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                                 std::int32_t maxExtent) {
    return GetTextExtentExPointAs(text, nullptr, count, maxExtent);
}

TextExtent PageDrawSurface::GetTextExtentExPointAs(const char16_t* text, const char16_t* shownAs,
                                                   std::int32_t count, std::int32_t maxExtent) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    TextExtent extent{0, 0, font.metrics.height()};
    for (std::int32_t i = 0; i < n; ++i) {
        extent.width += font.Of(font.Shown(text[i], shownAs ? shownAs[i] : 0)).advance;
        if (extent.width <= maxExtent) extent.fit = i + 1;
    }
    return extent;
}

// Draws the units left to right from x, the text cell's top at top. A point stands over the
// letter drawn right after it (points are stored just before their letter), or over the letter
// before it when none follows. Nothing is clipped: a glyph's ink that leaves its box costs a
// page nothing, and a clip path around every character would only weigh the file down.
void PageDrawSurface::DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                                const char16_t* shownAs, std::int32_t count, const Rect* clip) {
    QVarLengthArray<const Font::Entry*, 64> entry(count);
    QVarLengthArray<std::int32_t, 64> left(count + 1);
    left[0] = x;
    for (std::int32_t i = 0; i < count; ++i) {
        entry[i] = &font.Of(font.Shown(text[i], shownAs ? shownAs[i] : 0));
        left[i + 1] = left[i] + entry[i]->advance;
    }
    const std::int32_t width = left[count] - x;
    if (objects_.bkMode == BkMode::Opaque && width > 0) {
        QRectF cell(x, top, width, font.metrics.height());
        if (clip) cell &= ToQRectF(*clip);
        if (!cell.isEmpty()) {
            DrawWord();
            painter_.fillRect(cell, ToQColor(objects_.bkColour));
        }
    }
    const QColor colour = ToQColor(objects_.textColour);
    const qreal baseline = top + font.metrics.ascent();
    for (std::int32_t i = 0; i < count; ++i) {
        QPointF pen(left[i], baseline);
        if (entry[i]->mark) {
            QRectF ink;
            for (const Font::Glyph& glyph : entry[i]->glyphs) ink |= glyph.ink;
            const qreal centre = LetterCentreForPoint(
                left.data(), count, i, [&](std::int32_t j) { return entry[j]->mark; });
            pen.setX(centre - ink.center().x());
        }
        for (const Font::Glyph& glyph : entry[i]->glyphs)
            DrawGlyph(PendingGlyph{pen, glyph.run, colour, entry[i]->mark});
    }
}

std::int32_t PageDrawSurface::DrawText(const char16_t* text, std::int32_t count, const Rect& rect) {
    return DrawTextAs(text, nullptr, count, rect);
}

std::int32_t PageDrawSurface::DrawTextAs(const char16_t* text, const char16_t* shownAs,
                                         std::int32_t count, const Rect& rect) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    std::int32_t width = 0;
    for (std::int32_t i = 0; i < n; ++i)
        width += font.Of(font.Shown(text[i], shownAs ? shownAs[i] : 0)).advance;
    const std::int32_t height = font.metrics.height();
    if (rect.right <= rect.left || rect.bottom <= rect.top) return height;
    const std::int32_t x = rect.left + (rect.right - rect.left - width) / 2;
    const std::int32_t y = rect.top + (rect.bottom - rect.top - height) / 2;
    DrawUnits(font, x, y, text, shownAs, n, &rect);
    return height;
}

void PageDrawSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                                 const char16_t* text, std::int32_t count) {
    if (opaque && rect) {
        DrawWord();
        painter_.fillRect(ToQRectF(*rect), ToQColor(objects_.bkColour));
    }
    DrawUnits(Selected(), x, y, text, nullptr, LengthOf(text, count), nullptr);
}

void PageDrawSurface::FillRect(const Rect& rect, BrushHandle brush) {
    if (const std::optional<Colour> colour = objects_.BrushColour(brush)) {
        DrawWord();
        painter_.fillRect(ToQRectF(rect), ToQColor(*colour));
    }
}

void PageDrawSurface::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    const std::int32_t width = right - left;
    const std::int32_t height = bottom - top;
    if (width <= 0 || height <= 0) return;
    const std::optional<Colour> pen = objects_.PenColour(objects_.pen);
    const std::optional<Colour> brush = objects_.BrushColour(objects_.brush);
    DrawWord();
    if (brush) {
        const QRectF inside = pen ? QRectF(left + 1, top + 1, width - 2, height - 2)
                                  : QRectF(left, top, width, height);
        if (!inside.isEmpty()) painter_.fillRect(inside, ToQColor(*brush));
    }
    if (pen) {
        const QColor c = ToQColor(*pen);
        painter_.fillRect(QRectF(left, top, width, 1), c);
        painter_.fillRect(QRectF(left, bottom - 1, width, 1), c);
        painter_.fillRect(QRectF(left, top, 1, height), c);
        painter_.fillRect(QRectF(right - 1, top, 1, height), c);
    }
}

void PageDrawSurface::BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) {
    const QImage picture = BitmapPicture(bitmap);
    if (picture.isNull()) return;
    DrawWord();
    painter_.drawImage(QPointF(x, y), picture);
}

std::int32_t PageDrawSurface::GetDeviceCaps(DeviceCap) {
    return dpi_;
}

// Pages are drawn in the faces the screen offers: the list is the screen surface's.
void PageDrawSurface::EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) {
    QtDrawSurface(1, 1).EnumFonts(callback);
}

bool PageDrawSurface::KeepsText() const {
    return log_ != nullptr;
}

void PageDrawSurface::BeginActualText(std::u16string_view text) {
    if (!log_) return;
    DrawWord();
    log_->Begin(text);
}

void PageDrawSurface::EndActualText() {
    if (!log_) return;
    DrawWord();
    log_->End();
}

void PageDrawSurface::DrawGlyph(const PendingGlyph& glyph) {
    // Within a word its glyphs wait for its end, to go out in order (see DrawWord).
    if (log_ && log_->open) {
        word_.push_back(glyph);
        return;
    }
    PaintGlyph(glyph);
}

void PageDrawSurface::PaintGlyph(const PendingGlyph& glyph) {
    painter_.setPen(glyph.colour);
    painter_.drawGlyphRun(glyph.pen, glyph.run);
    if (log_) log_->Drawn();
}

// A PDF reader spreads a word's kept text over the box from the first glyph drawn in it to the
// end of the last one, so the word's glyphs go out from left to right whatever order they were
// drawn in: letter by letter, each letter's points before it, so that the box ends where the
// rightmost letter does. The ink is the same in any order.
void PageDrawSurface::DrawWord() {
    if (word_.empty()) return;
    struct Cluster {
        qreal x;
        std::size_t first;  // the letter (or a point without one) and the points drawn after it
        std::size_t end;
    };
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < word_.size(); ++i) {
        if (clusters.empty() || !word_[i].mark) clusters.push_back(Cluster{word_[i].pen.x(), i, i});
        clusters.back().end = i + 1;
    }
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.x < b.x; });
    for (const Cluster& cluster : clusters) {
        for (std::size_t i = cluster.first + 1; i < cluster.end; ++i) PaintGlyph(word_[i]);
        PaintGlyph(word_[cluster.first]);
    }
    word_.clear();
}
