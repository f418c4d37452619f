#pragma once
// Windows that draw immediate-mode on a backing image of their own only copy it in their paint
// event, and ask for that copy whenever the image changes.

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>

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

// Has every change to the surface's picture reach the widget on screen: the first change after a
// copy schedules the next copy, of only what changed, once the drawing at hand is over. The
// surface must live as long as the widget (the windows own theirs). afterDrawing, when given, runs
// with that copy: what the drawing showed is then settled.
inline void ShowSurfaceChanges(QWidget* widget, QtDrawSurface& surface,
                               std::function<void()> afterDrawing = {}) {
    auto posted = std::make_shared<bool>(false);
    surface.SetChangedCallback([widget, &surface, posted, afterDrawing] {
        if (*posted) return;
        *posted = true;
        QMetaObject::invokeMethod(
            widget,
            [widget, &surface, posted, afterDrawing] {
                *posted = false;
                const QRect changed = surface.TakeChangedRect();
                if (!changed.isEmpty()) widget->update(changed);
                if (afterDrawing) afterDrawing();
            },
            Qt::QueuedConnection);
    });
}
