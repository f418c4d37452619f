#pragma once
// The reader's 48 x 48 program icon for its windows, made from pixels built into the program: no
// image file is decoded, so showing the first window asks Qt for no image format plugin. The same
// drawing is installed as pelmora.png for the desktop (platform/resources/draw_images.cpp writes
// both).

#include <QIcon>
#include <QImage>

// The icon's picture, 48 x 48 ARGB (a copy that owns its pixels).
QImage ProgramIconImage();

QIcon ProgramIcon();
