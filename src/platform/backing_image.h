#pragma once
// Windows that draw immediate-mode on a backing image of their own only copy it in their paint
// event.

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/qt_draw_surface.h"

// Copies the part of the surface's picture that the paint event asks for to the same place of
// the widget. The picture is made at the screen's pixel ratio and drawn in logical coordinates.
inline void PaintBackingImage(QWidget* widget, const QtDrawSurface& surface,
                              const QPaintEvent& event) {
    QPainter painter(widget);
    const QRect area = event.rect();
    const qreal ratio = surface.DevicePixelRatio();
    painter.drawImage(
        QRectF(area), surface.Image(),
        QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}
