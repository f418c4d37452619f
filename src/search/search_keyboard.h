#pragma once
// The search dialog's logic: the on-screen keyboard's hit test and key insertion, and turning the
// text box's units into the codes of SearchString.
//
// The keyboard picture is 154 x 95 pixels: three rows of nine 17 x 25 key cells, positions
// running right to left (top row 1 to 9, middle 10 to 18, bottom 19 to 27), and under them a
// space bar (position 0).

#include <cstdint>
#include <string>

// The 27 letter codes in key-position order: the alphabet with each letter that has a final form
// followed by that form.
inline constexpr char kKeyOrder[28] = "abcdefghijlkmonqprsutwvxyz{";

inline constexpr std::int32_t kKeyboardWidth = 154;
inline constexpr std::int32_t kKeyboardHeight = 95;
inline constexpr std::int32_t kKeyWidth = 17;
inline constexpr std::int32_t kKeyHeight = 25;
inline constexpr std::int32_t kKeyColumns = 9;
inline constexpr std::int32_t kKeyRows = 3;
inline constexpr std::int32_t kSpaceBarLeft = 34;    // the space bar's outline, in the picture
inline constexpr std::int32_t kSpaceBarRight = 119;  // inclusive
inline constexpr std::int32_t kSpaceBarTop = 79;
inline constexpr std::int32_t kSpaceBarBottom = 94;  // inclusive
inline constexpr std::int32_t kSpaceKey = 0;
inline constexpr std::int32_t kNoKey = -1;
inline constexpr int kSearchBoxLimit = 33;  // characters the text box takes

// The picture's place in dialog units.
inline constexpr std::int32_t kKeyboardLeftUnits = 7;
inline constexpr std::int32_t kKeyboardTopUnits = 71;

// Horizontal and vertical dialog base units: a dialog unit is a quarter of the first and an
// eighth of the second, in pixels.
struct DialogBaseUnits {
    std::int32_t horizontal = 0;
    std::int32_t vertical = 0;
};

// The text box as the dialog logic sees it: units in display order (left to right as they stand
// on the screen), positions between units counted from the left.
class SearchTextBox {
  public:
    virtual ~SearchTextBox() = default;
    // Replaces the selection by one unit (undo allowed); without a selection it goes in at the
    // caret, which then stands just behind it.
    virtual void ReplaceSelection(char16_t unit) = 0;
    virtual std::int32_t SelectionStart() = 0;
    virtual void SetSelection(std::int32_t start, std::int32_t end) = 0;
};

// The picture's top-left corner in dialog pixels.
std::int32_t KeyboardLeft(const DialogBaseUnits& units);
std::int32_t KeyboardTop(const DialogBaseUnits& units);

// The key position (0 to 27) under a tap at (x, y) in the dialog's client coordinates, or kNoKey.
// The picture's last pixel column (its right border line) counts as the rightmost key.
std::int32_t KeyAt(const DialogBaseUnits& units, std::int32_t x, std::int32_t y);

// The unit a key inserts under a character layout (FontAsciiBase): the space for position 0,
// else the letter's place in the layout. 0 for a position outside 0 to 27.
char16_t KeyUnit(std::int32_t position, std::int32_t layout);

// Inserts the key's unit in front of the caret: the unit replaces the selection, and the caret
// then stands in front of it, so the next key goes in front of it. Nothing without a box or for a
// position outside 0 to 27.
void InsertKey(SearchTextBox* box, std::int32_t position, std::int32_t layout);

// A tap in the dialog: inserts the key under it, if any.
void KeyboardTap(SearchTextBox* box, const DialogBaseUnits& units, std::int32_t x, std::int32_t y,
                 std::int32_t layout);

// Writes the codes for a NUL-terminated text into searchString (34 bytes): the layout's letters
// become their codes, a run of spaces keeps only its last one, the maqaf, sof pasuq, geresh and
// gershayim become the "-", ":", "'" and '"' the book stores for them, other units
// beyond 8 bits are left out and the rest are stored as they are. At most 33 codes are stored.
void StoreSearchText(const char16_t* text, std::int32_t layout, std::uint8_t* searchString);

// The text box shows Hebrew in every layout. These turn a layout's letter units (as InsertKey and
// the display text of the codes give them) into Unicode Hebrew letters for the box, and the box's
// letters back into the layout's units. Other units pass unchanged.
char16_t BoxUnitFromLayout(char16_t unit, std::int32_t layout);
char16_t LayoutUnitFromBox(char16_t unit, std::int32_t layout);

// The box holds reading order, as every text box with bidirectional text does; SearchString is in
// display order. Each turns one into the other: reversed, with brackets mirrored.
std::u16string ReadingToDisplayOrder(const std::u16string& text);
