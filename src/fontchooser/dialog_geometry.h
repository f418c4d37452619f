#pragma once
// Where the font chooser's controls go for a client area of w x h pixels: the face list fills
// the upper left two thirds, the size list and the three layout buttons the upper right, the
// preview box the bottom.

#include <cstdint>

struct ControlBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ControlBox&, const ControlBox&) = default;
};

struct FontDialogGeometry {
    ControlBox faceList;
    ControlBox sizeList;
    ControlBox preview;
    ControlBox starsButton;  // "***"
    ControlBox button224;    // "224"
    ControlBox button5D0;    // "5D0"
};

FontDialogGeometry LayOutFontDialog(std::int32_t width, std::int32_t height);
