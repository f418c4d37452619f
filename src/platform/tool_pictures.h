#pragma once
// The six tool button pictures, in button order: previous article, choose article, next article,
// choose font, search, search again. They are drawn with the painter's paths and lines in a cell
// of 16 x 16 units, so every size and device pixel ratio gets pixels made for it; lines along
// the pixel grid keep to whole device pixels. At 16 x 16 pixels they are the pictures the buttons
// have always shown.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>

inline constexpr int kToolPictureUnits = 16;  // the cell's side

// The colours of the pictures: dark strokes for the desktop's light buttons, light ones for the
// night's dark command strip, so that every stroke stands out from the strip behind it.
struct ToolInks {
    QColor ink;    // outlines, the letter, the glass's rim and handle
    QColor blue;   // the arrows, the book's lines, the letter's bar
    QColor paper;  // the book's pages
    QColor red;    // the search-again arrow
    QColor glass;  // inside the glass's rim
};
extern const ToolInks kDayToolInks;
extern const ToolInks kNightToolInks;

// The inks for pictures shown over a background of that colour: the night's over a dark one.
const ToolInks& ToolInksOver(const QColor& background);

// Picture `index` filling a transparent image of `pixels` (scaled to its shorter side, centred).
QImage ToolPicture(int index, QSize pixels, const ToolInks& inks = kDayToolInks);

// An icon that draws picture `index` anew for every size and ratio asked of it.
QIcon ToolIcon(int index, const ToolInks& inks = kDayToolInks);
