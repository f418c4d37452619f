#pragma once
// The colours everything that draws the book takes: the panes, the lower area, the search hit
// and the selection, the found-location banner and the dialogs that draw on a surface. One
// record for the day (the handheld's own colours) and one for the night (dark paper, light ink);
// the program keeps the one in force in its display context.

#include "textpane/draw_surface.h"

struct Palette {
    Colour paper;         // pane and index list background
    Colour text;          // ordinary text, index boxes and the keyboard's lines
    Colour title;         // styles whose key has both large and bold
    Colour rule;          // rule records
    Colour hitText;       // search hit and selection: text
    Colour hitFill;       // search hit and selection: background
    Colour lowerFill;     // the lower area, under the commentary
    Colour separator;     // the line above the lower area
    Colour bannerText;    // found-location banner: title text
    Colour bannerFill;    // found-location banner: inside the frames
    Colour bannerOuter;   // its two outer frames
    Colour bannerMiddle;  // its middle frame
    Colour bannerInner;   // its two inner frames
    Colour linkText;      // the About box's link
    Colour linkBack;
};

inline constexpr Palette kDayPalette{
    .paper = RGB(255, 255, 255),
    .text = RGB(0, 0, 0),
    .title = RGB(0, 0, 255),
    .rule = RGB(0, 0, 0),
    .hitText = RGB(0, 0, 255),
    .hitFill = RGB(255, 255, 0),
    .lowerFill = RGB(238, 255, 255),
    .separator = RGB(255, 0, 0),
    .bannerText = RGB(255, 0, 0),
    .bannerFill = RGB(255, 255, 0),
    .bannerOuter = RGB(255, 0, 0),
    .bannerMiddle = RGB(255, 255, 255),
    .bannerInner = RGB(0, 0, 255),
    .linkText = RGB(0, 0, 255),
    .linkBack = RGB(255, 255, 255),
};

// Dark grey paper with light grey text; titles light blue; the hit a dark amber band with pale
// yellow text, so that it stands out without glaring; the banner pale yellow on dark red.
inline constexpr Palette kNightPalette{
    .paper = RGB(30, 30, 30),
    .text = RGB(220, 220, 220),
    .title = RGB(130, 170, 255),
    .rule = RGB(160, 160, 160),
    .hitText = RGB(255, 240, 160),
    .hitFill = RGB(100, 70, 0),
    .lowerFill = RGB(22, 36, 40),
    .separator = RGB(200, 60, 60),
    .bannerText = RGB(255, 230, 120),
    .bannerFill = RGB(140, 28, 28),
    .bannerOuter = RGB(200, 60, 60),
    .bannerMiddle = RGB(120, 120, 120),
    .bannerInner = RGB(90, 120, 230),
    .linkText = RGB(130, 170, 255),
    .linkBack = RGB(30, 30, 30),
};

inline const Palette& PaletteFor(bool night) {
    return night ? kNightPalette : kDayPalette;
}
