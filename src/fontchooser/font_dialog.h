#pragma once
// The font chooser's logic: it edits a PaneSettings block (face, size, character layout) through
// a face list, a size list, three layout buttons and a preview of the layout's 27 letters. The
// window layer shows this record with its own controls, writes the user's list selections into
// it, calls the operations below and shows what they leave in it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fontchooser/face_list.h"
#include "fontchooser/size_choices.h"
#include "settings/pane_settings.h"
#include "textpane/draw_surface.h"

// Control ids.
inline constexpr std::int32_t kFaceListId = 1001;
inline constexpr std::int32_t kPreviewBoxId = 1002;
inline constexpr std::int32_t kButton224Id = 1004;  // "224": layout 224
inline constexpr std::int32_t kButton5D0Id = 1005;  // "5D0": layout 1488
inline constexpr std::int32_t kSizeListId = 1006;
inline constexpr std::int32_t kButtonStarsId = 1015;  // "***": layout 128

// The layout buttons in the order they stand, with their captions.
struct LayoutButtonCaption {
    std::int32_t id;
    const char* caption;
};
inline constexpr std::array<LayoutButtonCaption, 3> kLayoutButtons{
    {{kButtonStarsId, "***"}, {kButton224Id, "224"}, {kButton5D0Id, "5D0"}}};

inline constexpr int kPreviewUnits = 27;

enum class FontChoiceMode { Commit, ListChanged, LayoutChanged };

struct FontDialog {
    PaneSettings* block = nullptr;  // edited in place; written on OK (and a layout 0 at opening)
    FaceList faces;                 // enumerated at every opening
    std::vector<std::u16string> faceEntries;  // the face list as shown: sorted
    int faceSelection = -1;                   // -1: none
    SizeList sizes;
    std::int32_t checkedButton = 0;                // a layout button's id, or 0 for none
    char16_t previewText[kPreviewUnits + 1] = {};  // what the preview box shows
    FontRequest previewRequest{};                  // face name and height, all else 0
    bool previewFont = false;  // a preview font made from previewRequest is in the preview box
};

// The layout a button stands for, or 0; the button of a layout, or 0 (layout 97 has none).
std::int32_t LayoutOfButton(std::int32_t buttonId);
std::int32_t ButtonOfLayout(std::int32_t layout);

// Fills the dialog for block: a layout of 0 becomes 1488 at once; the preview and the button
// follow the layout; the faces of ownerSurface are enumerated anew and the one that begins with
// the block's face name is selected (with no face name, FirstRunFaceEntry); the sizes are listed
// with the block's size in its place.
void InitFontDialog(FontDialog& dialog, PaneSettings* block, DrawSurface* ownerSurface);

// The face entry selected when no face has been chosen yet: the first of David CLM, Frank Ruehl
// CLM and Ezra SIL that is listed with Hebrew letters, else the first listed face with Hebrew
// letters, else none (-1).
int FirstRunFaceEntry(const FontDialog& dialog);

// Puts the layout's 27 letters, last first, in the preview: units layout + 26 down to layout.
void SetPreviewText(FontDialog& dialog, std::int32_t layout);

// Reads the lists into the preview font request; then, in commit mode, writes the request and the
// chosen layout into the block, and otherwise makes a new preview font. A face with Hebrew
// letters, newly chosen in the list, switches the layout buttons to "5D0".
void ApplyFontChoice(FontDialog& dialog, FontChoiceMode mode);

// A click on a layout button: it becomes the checked one, the preview shows its layout.
void ClickLayoutButton(FontDialog& dialog, std::int32_t buttonId);

// OK (commit, then free the faces) or Cancel (free the faces). Returns whether it was OK.
bool EndFontDialog(FontDialog& dialog, bool ok);
