#include "fontchooser/dialog_geometry.h"

FontDialogGeometry LayOutFontDialog(std::int32_t w, std::int32_t h) {
    // Two thirds of each side, less the margins; integer division truncates toward zero.
    const std::int32_t a = (2 * w - 28) / 3;
    const std::int32_t b = (2 * h - 28) / 3;
    constexpr std::int32_t kButtonHeight = 10;
    FontDialogGeometry g;
    g.faceList = {7, 7, a - 7, b - 7};
    g.sizeList = {a + 7, 59, w - 14 - a, b - 59};
    g.preview = {7, b, w - 14, h - b - 14};
    g.starsButton = {a + 7, 7, w - 14 - a, kButtonHeight};
    g.button224 = {a + 7, 24, w - 14 - a, kButtonHeight};
    g.button5D0 = {a + 7, 41, w - 14 - a, kButtonHeight};
    return g;
}
