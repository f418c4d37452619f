#include "platform/device_pictures.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Products that should be whole (5 x 1.4) may come out a hair below it.
constexpr double kWhole = 1e-9;

// Fills the device rectangle [x0, x1) x [y0, y1), as far as it lies in the image.
void Fill(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width());
    y1 = std::min(y1, image.height());
    for (int y = y0; y < y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

}  // namespace

int LineWidthAt(qreal ratio) {
    return std::max(1, int(std::floor(ratio + kWhole)));
}

int DeviceEdge(int logical, qreal ratio) {
    return int(std::floor(logical * ratio + kWhole));
}

void PaintPixelPicture(QImage& target, QPoint at, qreal ratio, const QImage& picture,
                       std::optional<QRgb> paper) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    if (width <= 0 || height <= 0) return;
    // Where each logical column and row begins, and where the last ends.
    std::vector<int> xs(std::size_t(width) + 1);
    std::vector<int> ys(std::size_t(height) + 1);
    for (int i = 0; i <= width; ++i) xs[i] = DeviceEdge(at.x() + i, ratio);
    for (int j = 0; j <= height; ++j) ys[j] = DeviceEdge(at.y() + j, ratio);
    const auto colourAt = [&](int i, int j) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(j))[i] | 0xFF000000u;
    };
    const auto ink = [&](int i, int j) {
        return paper && i >= 0 && j >= 0 && i < width && j < height && colourAt(i, j) != *paper;
    };

    if (!paper) {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                Fill(target, xs[i], ys[j], xs[i + 1], ys[j + 1], colourAt(i, j));
        return;
    }
    Fill(target, xs[0], ys[0], xs[width], ys[height], *paper);
    const int w = LineWidthAt(ratio);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (!ink(i, j)) continue;
            const QRgb colour = colourAt(i, j);
            const int x = xs[i];
            const int y = ys[j];
            const bool right = ink(i + 1, j);
            const bool below = ink(i, j + 1);
            // The line's own square, and on towards an ink neighbour to the right and below; a
            // square of four ink pixels fills its whole share.
            Fill(target, x, y, right ? xs[i + 1] : x + w, y + w, colour);
            Fill(target, x, y, x + w, below ? ys[j + 1] : y + w, colour);
            if (right && below && ink(i + 1, j + 1))
                Fill(target, x, y, xs[i + 1], ys[j + 1], colour);
            // Ink that meets the next row's only at a corner: where the shares are wider than a
            // line, a square moved towards it by that keeps the two touching.
            const int gapY = ys[j + 1] - y - w;
            for (int step : {-1, 1}) {
                if (!ink(i + step, j + 1) || ink(i + step, j) || below) continue;
                const int gapX = step > 0 ? xs[i + 1] - x - w : x - xs[i - 1] - w;
                if (gapX == 0 && gapY == 0) continue;
                const int bx = x + step * gapX;
                Fill(target, bx, y + gapY, bx + w, y + gapY + w, colour);
            }
        }
    }
}

qreal DeviceScale(const QPainter& painter) {
    return painter.deviceTransform().m11();
}

void DrawDeviceImage(QPainter& painter, const QImage& image) {
    const QTransform toDevice = painter.deviceTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPointF whole(std::ceil(origin.x() - kWhole), std::ceil(origin.y() - kWhole));
    const QPointF shift = (whole - origin) / toDevice.m11();
    painter.drawImage(shift, image);
}
