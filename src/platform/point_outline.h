#pragma once
// Combining points fitted to the pixel grid. The faces carry no hinting, and a point stroke
// thinner than a pixel that Qt places across two pixel rows shows as a light grey smudge; such a
// point is drawn from its outline, moved up or down by under half a device pixel so that its
// ink's top lies on a device pixel boundary.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>

class QPainter;

// How a combining point's glyph is drawn at a device pixel ratio: as Qt draws the glyph, or from
// its outline fitted to the pixel grid. The outline is used when, painted black on white with its
// ink's top on a pixel boundary, it leaves more pixels darker than mid grey than Qt's glyph does,
// or as many and darker ones (a larger sum of squared darkness). Glyphs Qt draws as outlines
// itself (past its glyph cache size) are left to Qt.
struct PointOutline {
    bool fitted = false;  // false: Qt draws the glyph
    QPainterPath path;    // the glyph's outline from the pen position, in logical pixels
    qreal top = 0;        // the outline's top below the pen position, in device pixels
};
PointOutline FitPointToPixels(const QRawFont& raw, quint32 glyph, qreal ratio);

// Where the pen of a fitted point goes instead of position (logical pixels): moved vertically by
// at most half a device pixel, to the place that puts its ink's top on the nearest device pixel
// boundary. The move depends only on the device position, so the same point drawn at the same
// place always lands on the same pixels.
QPointF FittedPointPosition(const PointOutline& outline, QPointF position, qreal ratio);

// Fills a point's outline in the colour with the pen at the (logical) position, antialiased: the
// one way a fitted point is drawn, on the surface's image and on the images its sprites come from.
void FillOutline(QPainter& painter, const PointOutline& outline, QPointF position,
                 const QColor& colour);
