/*
 * Drives the font chooser's state. InitFontDialog enumerates faces into dialog.faces, sorts their
 * names into faceEntries and picks the starting face, size and layout button. While the dialog is
 * open, list changes and button clicks rebuild the preview request through ApplyFontChoice.
 * EndFontDialog commits to the PaneSettings block on OK and frees the faces either way.
 * faceEntries is sorted while faces keeps enumeration order, so the two are matched by name
 * through FindFontFace, never by index.
 */
#include "fontchooser/font_dialog.h"

#include <algorithm>
#include <string_view>

#include "fontchooser/list_search.h"
#include "textpane/char_tables.h"

namespace {

// Zero-fills everything after the copied units, so the array is always terminated and keeps no
// units from an earlier, longer name.
void CopyFaceName(char16_t (&to)[kFaceNameUnits], const char16_t* from) {
    std::size_t n = 0;
    while (n + 1 < kFaceNameUnits && from[n] != 0) {
        to[n] = from[n];
        ++n;
    }
    std::fill(to + n, to + kFaceNameUnits, char16_t{0});
}

// The faces known to draw the book's letters and points well, best first.
constexpr std::u16string_view kPreferredFaces[] = {u"David CLM", u"Frank Ruehl CLM", u"Ezra SIL"};

}  // namespace

// Preference order beats list order: each preferred name is searched through the whole list before
// the next is tried. A name counts only if its first record reports kHebrewCharset.
int FirstRunFaceEntry(const FontDialog& dialog) {
    const std::vector<std::u16string>& entries = dialog.faceEntries;
    const auto hebrew = [&dialog](const std::u16string& entry) {
        const FontFace* face = FindFontFace(dialog.faces, entry.c_str());
        return face && face->charSet == kHebrewCharset;
    };
    for (const std::u16string_view preferred : kPreferredFaces)
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == preferred && hebrew(entries[i])) return static_cast<int>(i);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (hebrew(entries[i])) return static_cast<int>(i);
    return -1;
}

// The two switches are inverse for the three buttons. Any other id or layout maps to 0.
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
    // The replaced layout is written to the block at once, so it stays even if the dialog is then
    // cancelled.
    if (block->FontAsciiBase == 0) block->FontAsciiBase = kLayoutUnicode;

    SetPreviewText(dialog, block->FontAsciiBase);
    // A layout without a button, such as 97, sets checkedButton to 0, so no button shows as
    // checked.
    dialog.checkedButton = ButtonOfLayout(block->FontAsciiBase);

    // Without an owner surface nothing is enumerated and the face list stays empty, so no face can
    // be selected.
    if (ownerSurface)
        ownerSurface->EnumFonts(
            [&dialog](const EnumeratedFont& font) { return AddFontFace(dialog.faces, font); });

    dialog.faceEntries.clear();
    for (std::size_t i = 0; i < dialog.faces.count; ++i)
        dialog.faceEntries.emplace_back(FaceAt(dialog.faces, i).faceName);
    // Sorts without regard to case. FindEntryWithPrefix below uses the same case folding.
    SortListEntries(dialog.faceEntries);
    // No face chosen yet (the first run): a face with Hebrew letters is selected for the user,
    // so that OK stores a face and the next start need not ask again.
    dialog.faceSelection = block->faceName[0] != 0
                               ? FindEntryWithPrefix(dialog.faceEntries, block->faceName)
                               : FirstRunFaceEntry(dialog);

    // The sizes are listed with the block's stored size inserted and selected as BuildSizeList
    // decides.
    dialog.sizes = BuildSizeList(block->fontSize);
}

// Example: layout 1488 fills units 1514 down to 1488. The zero at index 27 ends the text.
void SetPreviewText(FontDialog& dialog, std::int32_t layout) {
    for (int i = 0; i < kPreviewUnits; ++i)
        dialog.previewText[i] = static_cast<char16_t>(layout + kPreviewUnits - 1 - i);
    dialog.previewText[kPreviewUnits] = 0;
}

// A selection of -1 in either list leaves the request's earlier face or height in place.
// previewFont is cleared first and set again only outside commit mode.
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
        // Switches only when 5D0 is not already checked. LayoutChanged never reaches this check,
        // so a button the user just clicked is not overridden.
        if (face && face->charSet == kHebrewCharset && dialog.checkedButton != kButton5D0Id) {
            dialog.checkedButton = kButton5D0Id;
            SetPreviewText(dialog, kLayoutUnicode);
        }
    }

    if (mode == FontChoiceMode::Commit) {
        PaneSettings& block = *dialog.block;
        // A height of 0 (no size ever selected, or a text that reads as 0) keeps the stored size.
        // An empty face name keeps the stored face the same way.
        if (request.height != 0) block.fontSize = request.height;
        // No button checked (layout 97 stored): the layout stays.
        if (const std::int32_t layout = LayoutOfButton(dialog.checkedButton); layout != 0)
            block.FontAsciiBase = layout;
        if (request.faceName[0] != 0) CopyFaceName(block.faceName, request.faceName);
        return;
    }
    dialog.previewFont = true;
}

// An id that is not a layout button is ignored. Otherwise only the preview text and preview font
// change; the block is written only on commit.
void ClickLayoutButton(FontDialog& dialog, std::int32_t buttonId) {
    const std::int32_t layout = LayoutOfButton(buttonId);
    if (layout == 0) return;
    dialog.checkedButton = buttonId;
    SetPreviewText(dialog, layout);
    ApplyFontChoice(dialog, FontChoiceMode::LayoutChanged);
}

// The faces are freed on both paths, after the commit on OK, so reopening enumerates them anew.
bool EndFontDialog(FontDialog& dialog, bool ok) {
    if (ok) ApplyFontChoice(dialog, FontChoiceMode::Commit);
    FreeFaceList(dialog.faces);
    return ok;
}
