#pragma once
// The six tool button pictures, in button order: previous article, choose article, next article,
// choose font, search, search again. They are drawn with the painter's paths and lines in a cell
// of 16 x 16 units, so every size and device pixel ratio gets pixels made for it; lines along
// the pixel grid keep to whole device pixels. At 16 x 16 pixels they are the pictures the buttons
// have always shown.

#include <QIcon>
#include <QImage>
#include <QSize>

inline constexpr int kToolPictureUnits = 16;  // the cell's side

// Picture `index` filling a transparent image of `pixels` (scaled to its shorter side, centred).
QImage ToolPicture(int index, QSize pixels);

// An icon that draws picture `index` anew for every size and ratio asked of it.
QIcon ToolIcon(int index);
