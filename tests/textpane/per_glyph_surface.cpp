/*
 * Draws text glyph by glyph into the image of the wrapped QtDrawSurface. DrawTextAs centres a run
 * in its box and ExtTextOut draws it from a point; both hand the run to DrawUnits. DrawUnits
 * measures each unit on its own through the inner surface to place it, fills the background when
 * the mode is opaque, and paints every visible unit with a painter of its own. Points are centred
 * over a neighbouring letter. The font used is the one SelectObject last recorded in selected_.
 */
#include "per_glyph_surface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <vector>

#include "platform/hebrew_fallback.h"

namespace {

QColor ToQColor(Colour c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Only non-spacing and enclosing marks count as points; spacing marks are drawn as letters.
bool IsMark(char16_t c) {
    const QChar::Category category = QChar::category(char32_t(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// A negative count means the text runs up to its first 0 unit.
std::int32_t LengthOf(const char16_t* text, std::int32_t count) {
    if (count >= 0) return count;
    std::int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

}  // namespace

void PerGlyphSurface::DrawUnits(std::int32_t x, std::int32_t top, const char16_t* text,
                                const char16_t* shownAs, std::int32_t count, const QRect* clip) {
    QImage& image = const_cast<QImage&>(inner_.Image());
    const QFont font = inner_.FontOf(selected_);
    const QFontMetrics metrics(font, &image);
    // In a symbol font the codes are font positions and are drawn as they stand, ignoring shownAs
    // and the Hebrew mapping.
    const bool rawPositions =
        QFontDatabase::writingSystems(QFontInfo(font).family()).contains(QFontDatabase::Symbol);
    // Otherwise a nonzero shownAs unit wins, then the Hebrew letter for the font position, then
    // the code itself.
    auto shownAt = [&](std::int32_t i) {
        if (rawPositions) return text[i];
        if (shownAs && shownAs[i] != 0) return shownAs[i];
        const char16_t hebrew = HebrewForFontPosition(text[i]);
        return hebrew != 0 ? hebrew : text[i];
    };
    // left[i] is the left edge of unit i, and the large limit lets each unit be measured whole;
    // two 8-pixel letters from x = 10 give 10, 18 and 26.
    std::vector<std::int32_t> left(std::size_t(count) + 1, x);
    for (std::int32_t i = 0; i < count; ++i) {
        const char16_t* as = shownAs ? &shownAs[i] : nullptr;
        left[i + 1] = left[i] + inner_.GetTextExtentExPointAs(&text[i], as, 1, 1 << 20).width;
    }
    const std::int32_t width = left[count] - x;
    if (inner_.GetBkMode() == BkMode::Opaque && width > 0) {
        QPainter painter(&image);
        if (clip) painter.setClipRect(*clip);
        painter.fillRect(QRect(x, top, width, metrics.height()), ToQColor(inner_.GetBkColor()));
    }
    const int baseline = top + metrics.ascent();
    auto isPoint = [&](std::int32_t i) { return IsMark(shownAt(i)); };
    for (std::int32_t i = 0; i < count; ++i) {
        const char16_t c = shownAt(i);
        // Control codes and spaces keep their measured advance but draw nothing.
        if (c < 32 || c == u' ') continue;
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(ToQColor(inner_.GetTextColor()));
        if (!isPoint(i)) {
            if (clip) painter.setClipRect(*clip);
            painter.drawText(QPointF(left[i], baseline), QString(QChar{c}));
            continue;
        }
        // A point goes over the first non-point after it; if only points follow, over the last
        // non-point before it; with neither, at its own left edge.
        std::int32_t letter = i + 1;
        while (letter < count && isPoint(letter)) ++letter;
        if (letter == count) {
            letter = i - 1;
            while (letter >= 0 && isPoint(letter)) --letter;
        }
        // The pen is moved left by the centre of the glyph's ink, so the ink is centred on the
        // letter's cell.
        const double centre =
            letter >= 0 ? (left[letter] + left[letter + 1]) / 2.0 : double(left[i]);
        const QRectF ink = metrics.boundingRect(QChar{c});
        const QPointF pen(centre - ink.center().x(), baseline);
        // A point the surface fits to the pixel grid is filled from its outline at the fitted
        // place; any other is Qt's text drawing of it.
        const QRawFont raw = QRawFont::fromFont(font);
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar{c}));
        if (glyphs.size() == 1 && glyphs[0] != 0) {
            const PointOutline outline = FitPointToPixels(raw, glyphs[0], 1.0);
            if (outline.fitted) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(outline.path.translated(FittedPointPosition(outline, pen, 1.0)),
                                 ToQColor(inner_.GetTextColor()));
                continue;
            }
        }
        painter.drawText(pen, QString(QChar{c}));
    }
}

std::int32_t PerGlyphSurface::DrawTextAs(const char16_t* text, const char16_t* shownAs,
                                         std::int32_t count, const Rect& rect) {
    const std::int32_t n = LengthOf(text, count);
    const std::int32_t width = inner_.GetTextExtentExPointAs(text, shownAs, n, 0).width;
    const std::int32_t height = inner_.GetTextMetrics().tmHeight;
    const QRect clip(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // An empty box draws nothing but still reports the row height.
    if (clip.isEmpty()) return height;
    // Centred in the box: a run 24 wide in a box 60 wide starting at 0 begins at 18.
    DrawUnits(rect.left + (rect.right - rect.left - width) / 2,
              rect.top + (rect.bottom - rect.top - height) / 2, text, shownAs, n, &clip);
    return height;
}

void PerGlyphSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                                 const char16_t* text, std::int32_t count) {
    // The given rectangle is filled before any text; the text itself is then drawn unclipped.
    if (opaque && rect) {
        QImage& image = const_cast<QImage&>(inner_.Image());
        QPainter painter(&image);
        painter.fillRect(
            QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
            ToQColor(inner_.GetBkColor()));
    }
    DrawUnits(x, y, text, nullptr, LengthOf(text, count), nullptr);
}
