/*
 * A proxy style that wraps the desktop style to draw light edges under dark palettes. Radio
 * indicators are drawn wholly here, and the base never draws them. Frames, line-edit frames and
 * push-button panels are first drawn by the base, then outlined in NightEdgeColour. Scroll bars
 * are drawn by the base, then a filled rounded handle is painted over the slider. Every colour
 * comes from the option's palette. NightControlStyle makes a single instance on first use and
 * hands out that same pointer after.
 */
#include "platform/night_style.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

QColor Mix(const QColor& from, const QColor& to, qreal share) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

class NightStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            case PE_IndicatorRadioButton:
                RadioIndicator(*option, *painter);
                return;
            case PE_Frame:
            case PE_FrameLineEdit:
            case PE_PanelButtonCommand:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
                // Push buttons get corners rounded by 2 and antialiasing; frames get square
                // corners drawn without antialiasing.
                Outline(*option, *painter, element == PE_PanelButtonCommand ? 2.0 : 0.0);
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The base draws first so the handle lies on top. It is drawn only when the slider is
        // among the sub-controls asked for.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ScrollBar && (option->subControls & SC_ScrollBarSlider))
            ScrollBarHandle(*option, *painter, widget);
    }

  private:
    // A ring in the edge colour around the box's colour; the chosen one has a dot in the text
    // colour.
    static void RadioIndicator(const QStyleOption& option, QPainter& painter) {
        const QPalette& palette = option.palette;
        // The 1.5 ring pen extends 0.75 beyond the circle's path, hence the radius reduction. For
        // example, a 16×16 rect gives a 14×14 box, side 14, radius 6.25, and a dot of radius about
        // 2.84.
        const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
        const qreal side = std::min(box.width(), box.height());
        const QPointF centre = box.center();
        const qreal radius = side / 2 - 0.75;
        const bool pressed = option.state & State_Sunken;
        // The thick text-coloured ring shows only when focus arrived from the keyboard, not from a
        // click.
        const bool focus =
            (option.state & State_HasFocus) && (option.state & State_KeyboardFocusChange);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // While pressed, the fill moves 30% of the way from the box colour toward the edge colour.
        painter.setBrush(pressed ? Mix(palette.color(QPalette::Base), NightEdgeColour(palette), 0.3)
                                 : palette.color(QPalette::Base));
        painter.setPen(QPen(focus ? palette.color(QPalette::Text) : NightEdgeColour(palette),
                            focus ? 2.0 : 1.5));
        painter.drawEllipse(centre, radius, radius);
        if (option.state & State_On) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.color(QPalette::Text));
            painter.drawEllipse(centre, radius / 2.2, radius / 2.2);
        }
        painter.restore();
    }

    // A one-pixel frame in the edge colour over what the desktop's style drew.
    static void Outline(const QStyleOption& option, QPainter& painter, qreal rounding) {
        // Rects narrower or shorter than 2 pixels get no outline.
        if (option.rect.width() < 2 || option.rect.height() < 2) return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, rounding > 0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(NightEdgeColour(option.palette), 1.0));
        // A half-pixel inset puts the 1-pixel line on pixel centres, so it covers exactly the
        // rect's outer row and column of pixels.
        const QRectF edge = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (rounding > 0)
            painter.drawRoundedRect(edge, rounding, rounding);
        else
            painter.drawRect(edge);
        painter.restore();
    }

    // The handle filled with the edge colour (the text colour while it is dragged), inset a
    // pixel across the bar so that the groove shows on both sides of it.
    void ScrollBarHandle(const QStyleOptionComplex& option, QPainter& painter,
                         const QWidget* widget) const {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(&option);
        // For an option that is not a slider option, the base drawing stands alone.
        if (!bar) return;
        QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (handle.isEmpty()) return;
        // The inset is 2 pixels on each long side and 1 at each end; a vertical bar loses 4 in
        // width and 2 in height.
        if (bar->orientation == Qt::Horizontal)
            handle.adjust(1, 2, -1, -2);
        else
            handle.adjust(2, 1, -2, -1);
        // Dragged means the slider is the active sub-control and is sunken; hovering alone keeps
        // the edge colour.
        const bool dragged =
            (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dragged ? bar->palette.color(QPalette::Text)
                                 : NightEdgeColour(bar->palette));
        painter.drawRoundedRect(QRectF(handle), 2, 2);
        painter.restore();
    }
};

}  // namespace

QColor NightEdgeColour(const QPalette& palette) {
    // The colour lies 70% of the way from window to window text. For example, a window channel of
    // 0.1 with text at 1.0 gives 0.73.
    return Mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.7);
}

QStyle* NightControlStyle() {
    // Parented to the application, which deletes it after the last widget.
    static QStyle* const style = [] {
        auto* made = new NightStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}
