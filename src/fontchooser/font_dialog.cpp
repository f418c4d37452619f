#include "fontchooser/font_dialog.h"

#include <algorithm>

#include "fontchooser/list_search.h"
#include "textpane/char_tables.h"

namespace {

void CopyFaceName(char16_t (&to)[kFaceNameUnits], const char16_t* from) {
    std::size_t n = 0;
    while (n + 1 < kFaceNameUnits && from[n] != 0) {
        to[n] = from[n];
        ++n;
    }
    std::fill(to + n, to + kFaceNameUnits, char16_t{0});
}

}  // namespace

std::int32_t LayoutOfButton(std::int32_t buttonId) {
    switch (buttonId) {
        case kButtonStarsId:
            return kLayout128Base;
        case kButton224Id:
            return kLayout224Base;
        case kButton5D0Id:
            return kLayoutUnicode;
        default:
            return 0;
    }
}

std::int32_t ButtonOfLayout(std::int32_t layout) {
    switch (layout) {
        case kLayout128Base:
            return kButtonStarsId;
        case kLayout224Base:
            return kButton224Id;
        case kLayoutUnicode:
            return kButton5D0Id;
        default:
            return 0;
    }
}

void InitFontDialog(FontDialog& dialog, PaneSettings* block, DrawSurface* ownerSurface) {
    FreeFaceList(dialog.faces);
    dialog.previewRequest = FontRequest{};
    dialog.block = block;
    if (block->FontAsciiBase == 0) block->FontAsciiBase = kLayoutUnicode;

    SetPreviewText(dialog, block->FontAsciiBase);
    dialog.checkedButton = ButtonOfLayout(block->FontAsciiBase);

    if (ownerSurface)
        ownerSurface->EnumFonts(
            [&dialog](const EnumeratedFont& font) { return AddFontFace(dialog.faces, font); });

    dialog.faceEntries.clear();
    for (std::size_t i = 0; i < dialog.faces.count; ++i)
        dialog.faceEntries.emplace_back(FaceAt(dialog.faces, i).faceName);
    SortListEntries(dialog.faceEntries);
    // An empty name (no face chosen yet) looks for nothing: OK then keeps the name empty, and
    // the next start asks again, unless the user picks a face.
    dialog.faceSelection =
        block->faceName[0] != 0 ? FindEntryWithPrefix(dialog.faceEntries, block->faceName) : -1;

    dialog.sizes = BuildSizeList(block->fontSize);
}

void SetPreviewText(FontDialog& dialog, std::int32_t layout) {
    for (int i = 0; i < kPreviewUnits; ++i)
        dialog.previewText[i] = static_cast<char16_t>(layout + kPreviewUnits - 1 - i);
    dialog.previewText[kPreviewUnits] = 0;
}

void ApplyFontChoice(FontDialog& dialog, FontChoiceMode mode) {
    FontRequest& request = dialog.previewRequest;
    if (dialog.faceSelection >= 0)
        CopyFaceName(request.faceName, dialog.faceEntries[dialog.faceSelection].c_str());
    if (dialog.sizes.selection >= 0)
        request.height = ParseSizeText(dialog.sizes.entries[dialog.sizes.selection]);
    dialog.previewFont = false;

    if (mode == FontChoiceMode::ListChanged && request.faceName[0] != 0) {
        // Only the first record of the name counts.
        const FontFace* face = FindFontFace(dialog.faces, request.faceName);
        if (face && face->charSet == kHebrewCharset && dialog.checkedButton != kButton5D0Id) {
            dialog.checkedButton = kButton5D0Id;
            SetPreviewText(dialog, kLayoutUnicode);
        }
    }

    if (mode == FontChoiceMode::Commit) {
        PaneSettings& block = *dialog.block;
        if (request.height != 0) block.fontSize = request.height;
        // No button checked (layout 97 stored): the layout stays.
        if (const std::int32_t layout = LayoutOfButton(dialog.checkedButton); layout != 0)
            block.FontAsciiBase = layout;
        if (request.faceName[0] != 0) CopyFaceName(block.faceName, request.faceName);
        return;
    }
    dialog.previewFont = true;
}

void ClickLayoutButton(FontDialog& dialog, std::int32_t buttonId) {
    const std::int32_t layout = LayoutOfButton(buttonId);
    if (layout == 0) return;
    dialog.checkedButton = buttonId;
    SetPreviewText(dialog, layout);
    ApplyFontChoice(dialog, FontChoiceMode::LayoutChanged);
}

bool EndFontDialog(FontDialog& dialog, bool ok) {
    if (ok) ApplyFontChoice(dialog, FontChoiceMode::Commit);
    FreeFaceList(dialog.faces);
    return ok;
}
