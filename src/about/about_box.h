#pragma once
// The About box's layout and its link's font. The box is 130 x 85 dialog units: the logo at the
// upper right, the version at the left, and below it a link to the maker's site drawn as blue,
// underlined, extra-bold text on white.

#include <cstdint>
#include <string>

#include "textpane/draw_surface.h"

inline constexpr char16_t kAboutCaption[] = u"Kelvane (Orlimet)";
// "Version 1.83f", in the user's language.
std::u16string VersionLine();

inline constexpr std::int32_t kLinkButtonId = 1025;
inline constexpr std::int32_t kLinkTextUnits = 100;  // the most of the link's text read back
inline constexpr std::int32_t kLinkWeight = 800;     // extra bold

// A box in dialog units: x in quarters of the dialog font's average character width, y in
// eighths of its height.
struct DialogBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const DialogBox&, const DialogBox&) = default;
};

inline constexpr DialogBox kAboutDialogBox{0, 0, 130, 85};
inline constexpr DialogBox kLogoBox{88, 7, 0, 0};  // the picture keeps its own size
inline constexpr DialogBox kVersionBox{7, 24, 45, 8};
inline constexpr DialogBox kLinkBox{7, 58, 100, 8};

// Pixels of a box for a dialog font whose average character is baseWidth x baseHeight pixels.
DialogBox DialogBoxToPixels(const DialogBox& box, std::int32_t baseWidth, std::int32_t baseHeight);

struct LinkFontRequest {
    char16_t faceName[kFaceNameUnits];
    std::int32_t height;  // pixels; negative: the height of the characters, as font requests take
    std::int32_t weight;
    bool underline;
};

// The link's font, from the button's own font: underlined, extra bold, "Tahoma" when the button's
// font names no face, 10 points (-(logPixelsY * 10 / 72)) when it gives no height.
LinkFontRequest LinkFontFrom(const char16_t* buttonFace, std::int32_t buttonHeight,
                             std::int32_t logPixelsY);

// The link button's size: the text's extent plus the platform's edge on each side.
struct LinkButtonSize {
    std::int32_t width;
    std::int32_t height;
};
LinkButtonSize LinkButtonSizeFor(std::int32_t textWidth, std::int32_t textHeight,
                                 std::int32_t edgeWidth, std::int32_t edgeHeight);

// Where the link's text is drawn inside its button: half the edge width in from the left, at
// the top.
inline std::int32_t LinkTextX(std::int32_t edgeWidth) {
    return edgeWidth / 2;
}
