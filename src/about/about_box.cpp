/*
 * Scales the About box's dialog-unit boxes to pixels, builds the link's font request from the
 * button's own font, sizes the link button around its text, and fills the version into the user's
 * language text. The caller supplies the font metrics and edge sizes.
 */
#include "about/about_box.h"

#include "about/update_check.h"
#include "core/ui_text.h"

std::u16string VersionLine() {
    return FillIn(UiText("AboutBox", "Version %1"), {kVersionText});
}

// Each coordinate is multiplied first and then divided with truncation; for example, kLinkBox {7,
// 58, 100, 8} with an 8 x 16 base gives {14, 116, 200, 16}.
DialogBox DialogBoxToPixels(const DialogBox& box, std::int32_t baseWidth, std::int32_t baseHeight) {
    return DialogBox{box.x * baseWidth / 4, box.y * baseHeight / 8, box.width * baseWidth / 4,
                     box.height * baseHeight / 8};
}

LinkFontRequest LinkFontFrom(const char16_t* buttonFace, std::int32_t buttonHeight,
                             std::int32_t logPixelsY) {
    LinkFontRequest request{};
    const char16_t* face = (buttonFace && buttonFace[0] != 0) ? buttonFace : u"Tahoma";
    std::size_t n = 0;
    // The copy stops one unit short of kFaceNameUnits, so the zero-initialised last unit remains a
    // terminator and a longer face name is cut.
    while (n + 1 < kFaceNameUnits && face[n] != 0) {
        request.faceName[n] = face[n];
        ++n;
    }
    // The product first, then the truncating division, then the sign: 10 points of character
    // height.
    request.height = buttonHeight != 0 ? buttonHeight : -(logPixelsY * 10 / 72);
    // With logPixelsY 96 and no button height, the height is -(960 / 72) = -13.
    request.weight = kLinkWeight;
    request.underline = true;
    return request;
}

LinkButtonSize LinkButtonSizeFor(std::int32_t textWidth, std::int32_t textHeight,
                                 std::int32_t edgeWidth, std::int32_t edgeHeight) {
    return LinkButtonSize{textWidth + 2 * edgeWidth, textHeight + 2 * edgeHeight};
}
