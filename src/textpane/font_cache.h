#pragma once
// The pane's font cache: one font per style key (style byte & 0x1F), each with a table of glyph
// advance widths, so that layout and painting read widths from memory instead of asking the
// drawing surface code by code.

#include <cstdint>
#include <memory>

#include "textpane/draw_surface.h"

struct TextPane;
struct FontSlot;

constexpr int kWidthTableSize = 112;                     // codes 16 to 127
constexpr std::uint16_t kUnmeasuredMark = 0xFFFF;        // entry of code 16 in a new table
constexpr std::uint16_t kUnmeasuredMarkSecond = 0xBAAD;  // entry of code 17 in a new table
// Entry of a code not measured yet in a table in use: codes are measured on their first need.
constexpr std::uint16_t kUnmeasuredWidth = 0xFFFE;

// Style bits that SelectStyle reads beyond the style byte.
constexpr int kStyleSetColour = 0x100;  // either of these also sets the text colour
constexpr int kStyleColourMask = 0x300;

constexpr std::uint8_t StyleKey(int style) {
    return std::uint8_t(style & 0x1F);
}

struct FontSlotDeleter {
    void operator()(FontSlot* slot) const noexcept;
};
using FontSlotList = std::unique_ptr<FontSlot, FontSlotDeleter>;

struct FontSlot {
    FontSlotList next;  // new slots go to the head of the list
    FontHandle font;    // none when the surface could not make it
    std::uint8_t key = 0;
    std::uint16_t widths[kWidthTableSize] = {};  // advance of code c at [c - 16]
    std::int32_t layout = 0;  // the character layout the table's codes are measured in
};

// Selects the font of the style's key on the pane's surface and returns the font selected
// before (none without a pane). With kStyleColourMask bits set, the text colour becomes the
// palette's title colour (blue by day) for keys with both large (0x04) and bold (0x08), its text
// colour (black by day) otherwise.
FontHandle SelectStyle(TextPane* pane, int style);

// Makes the slot's font for a key from the pane's settings and marks its width table unmeasured.
void CreatePaneFont(TextPane* pane, FontSlot* slot, std::uint8_t key);

// A new slot for the key at the head of the pane's list; returns its font (none on failure).
FontHandle AddFontSlot(TextPane* pane, std::uint8_t key);

// Makes the width table of the slot holding font the pane's current one. When forced, or when the
// table is still unmeasured, the table is put in use afresh: points (codes 21 to 31) are 0 wide and
// every other code is left kUnmeasuredWidth, to be measured on its first need (MeasuredWidths) in
// the character layout in force now.
void MeasureGlyphs(TextPane* pane, FontHandle font, bool force);

// The pane's current width table (none without one), with every code of the run measured: count
// codes, each not measured yet is measured with the table's own font selected for the time. Layout
// and painting pass each run through this before reading its widths.
const std::uint16_t* MeasuredWidths(TextPane* pane, const std::uint8_t* codes, std::int32_t count);

// Deletes every slot's font through the pane's surface and leaves the slots without fonts.
void DeletePaneFonts(TextPane* pane);

// The font height a key asks for at a font size (0: the platform's default size).
std::int32_t PaneFontHeight(std::int32_t fontSize, std::uint8_t key);

// The table's font was made and the table not put in use since (the two marks).
bool IsUnmeasured(const FontSlot& slot);
bool IsUnmeasuredTable(const std::uint16_t* widths);
