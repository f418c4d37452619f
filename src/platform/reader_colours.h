#pragma once
// The reader's colours on Qt widgets. Under the night colours a dialog made of widgets (lists,
// text boxes, buttons) turns dark with light text like the panes; by day the desktop's own
// palette stays, untouched.

#include <QColor>

#include "textpane/palette.h"

class QWidget;

QColor QColorOf(Colour colour);

// Gives the widget and its children a palette made from the colours, and under the night's the
// style that draws their edges light (platform/night_style.h). With the day's colours a widget
// that never had one is left alone, and one that had one gets the desktop's back.
void UseReaderColours(QWidget& widget, const Palette& colours);
