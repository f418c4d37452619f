#include "platform/reader_colours.h"

#include <QPalette>
#include <QWidget>

#include "platform/night_style.h"

QColor QColorOf(Colour colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

namespace {

// The widget and every widget inside it drawn with style, or with the application's (none).
void UseStyle(QWidget& widget, QStyle* style) {
    QList<QWidget*> widgets = widget.findChildren<QWidget*>();
    widgets.prepend(&widget);
    for (QWidget* each : widgets)
        if (style || each->testAttribute(Qt::WA_SetStyle)) each->setStyle(style);
}

}  // namespace

void UseReaderColours(QWidget& widget, const Palette& colours) {
    if (colours.paper == kDayPalette.paper && colours.text == kDayPalette.text) {
        if (widget.testAttribute(Qt::WA_SetPalette)) {
            widget.setPalette(QPalette());
        }
        UseStyle(widget, nullptr);
        return;
    }
    // Buttons and boxes on the lower area's colour, so that they stand apart from the window.
    QPalette palette(QColorOf(colours.lowerFill), QColorOf(colours.paper));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(QPalette::Active, role, QColorOf(colours.text));
        palette.setColor(QPalette::Inactive, role, QColorOf(colours.text));
        palette.setColor(QPalette::Disabled, role, QColorOf(colours.rule));
    }
    palette.setColor(QPalette::Base, QColorOf(colours.lowerFill));
    palette.setColor(QPalette::AlternateBase, QColorOf(colours.paper));
    palette.setColor(QPalette::ToolTipBase, QColorOf(colours.paper));
    palette.setColor(QPalette::PlaceholderText, QColorOf(colours.rule));
    palette.setColor(QPalette::Highlight, QColorOf(colours.hitFill));
    palette.setColor(QPalette::HighlightedText, QColorOf(colours.hitText));
    palette.setColor(QPalette::Link, QColorOf(colours.linkText));
    palette.setColor(QPalette::BrightText, QColorOf(colours.bannerText));
    widget.setPalette(palette);
    // The desktop's style draws some controls' edges in shades of the window colour, which is
    // dark now: those are drawn light.
    UseStyle(widget, NightControlStyle());
}
