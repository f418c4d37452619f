#pragma once
// Under the night colours the desktop's style draws the edges of some controls in shades of the
// dark window colour, which vanish against it: the rings of radio buttons, the frames of list and
// text boxes and push buttons, the handles of scroll bars. This style draws those edges and marks
// in light colours taken from the widget's palette and leaves the rest to the desktop's style.

#include <QColor>

class QPalette;
class QStyle;

// The colour of a control's edge on a dark palette: most of the way from the window colour to the
// text colour, so that it stands out from the window and from the boxes' own colour.
QColor NightEdgeColour(const QPalette& palette);

// The style for widgets under the night colours: made once, owned by the application.
QStyle* NightControlStyle();
