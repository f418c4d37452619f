#pragma once
// Small pictures of whole pixels (the index boxes, the logo, the keyboard's lines) drawn at a
// device pixel ratio. Logical pixel i begins on device pixel floor(i x ratio). A one-pixel line is
// LineWidthAt(ratio) device pixels wide wherever it stands, the ratio rounded down: so it never
// leaves its own logical pixel, a picture keeps its size and the paper between two lines stays.
// Ink pixels that touch stay joined, also where they only meet corner to corner. Nothing is
// blended: every device pixel takes one of the picture's own colours.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <optional>

class QPainter;

// How many device pixels a line one logical pixel wide takes: the ratio rounded down, at least 1.
int LineWidthAt(qreal ratio);

// The device pixel on which logical position `logical` begins.
int DeviceEdge(int logical, qreal ratio);

// Paints `picture` (one pixel per logical pixel) into the device pixels of `target` with its
// top-left at logical position `at`. Pixels of the paper colour fill their whole share of device
// pixels; every other pixel is ink and is drawn as a line is. Without a paper colour every pixel
// fills its whole share (plain enlargement by whole pixels).
void PaintPixelPicture(QImage& target, QPoint at, qreal ratio, const QImage& picture,
                       std::optional<QRgb> paper);

// The scale from the painter's logical coordinates to the pixels it paints: the device pixel
// ratio on a screen, an image's or whatever the painter was given.
qreal DeviceScale(const QPainter& painter);

// Draws an image made in device pixels (its device pixel ratio the painter's scale) one to one:
// its top-left on the first whole device pixel at or after the painter's origin, so that no
// pixel of it is split or blended.
void DrawDeviceImage(QPainter& painter, const QImage& image);
