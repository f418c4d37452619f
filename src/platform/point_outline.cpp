#include "platform/point_outline.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>

#include "platform/qt_surface_records.h"

using qt_surface::DeviceRect;
using qt_surface::MaxCachedGlyphSize;

// Fills a point's outline in the colour with the pen at the (logical) position, antialiased: the
// one way a fitted point is drawn, on the surface's image and on the images its sprites come from.
void FillOutline(QPainter& painter, const PointOutline& outline, QPointF position,
                 const QColor& colour) {
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outline.path.translated(position), colour);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

namespace {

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
