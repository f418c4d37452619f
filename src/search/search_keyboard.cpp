#include "search/search_keyboard.h"

#include <algorithm>

#include "core/hebrew_letters.h"
#include "textpane/char_tables.h"
#include "textpane/display_text.h"

namespace {

constexpr char16_t kSpace = u' ';
constexpr int kLetters = 27;
constexpr std::uint8_t kFirstLetterCode = 97;

bool InLetters(char16_t unit, std::int32_t base) {
    return unit >= base && unit < base + kLetters;
}

// The Hebrew punctuation the book stores as ASCII, as the book stores it; other units as they are.
char16_t BookPunctuation(char16_t unit) {
    switch (unit) {
        case kMaqaf:
            return u'-';
        case kSofPasuq:
            return u':';
        case kGeresh:
            return u'\'';
        case kGershayim:
            return u'"';
        default:
            return unit;
    }
}

}  // namespace

std::int32_t KeyboardLeft(const DialogBaseUnits& units) {
    return kKeyboardLeftUnits * units.horizontal / 4;
}

std::int32_t KeyboardTop(const DialogBaseUnits& units) {
    return kKeyboardTopUnits * units.vertical / 8;
}

std::int32_t KeyAt(const DialogBaseUnits& units, std::int32_t x, std::int32_t y) {
    const std::int32_t rx = x - KeyboardLeft(units);
    const std::int32_t ry = y - KeyboardTop(units);
    if (ry < 0 || rx < 0 || ry >= kKeyboardHeight || rx >= kKeyboardWidth) return kNoKey;
    const std::int32_t row = ry / kKeyHeight;
    const std::int32_t column = std::min(rx / kKeyWidth, kKeyColumns - 1);
    if (row >= kKeyRows) return column >= 2 && column <= 6 ? kSpaceKey : kNoKey;
    return kKeyColumns * row + kKeyColumns - column;
}

char16_t KeyUnit(std::int32_t position, std::int32_t layout) {
    if (position < 0 || position > kLetters) return 0;
    if (position == kSpaceKey) return kSpace;
    return char16_t(layout + std::uint8_t(kKeyOrder[position - 1]) - kFirstLetterCode);
}

void InsertKey(SearchTextBox* box, std::int32_t position, std::int32_t layout) {
    if (!box || position < 0 || position > kLetters) return;
    box->ReplaceSelection(KeyUnit(position, layout));
    const std::int32_t behind = box->SelectionStart();
    box->SetSelection(behind - 1, behind - 1);
}

void KeyboardTap(SearchTextBox* box, const DialogBaseUnits& units, std::int32_t x, std::int32_t y,
                 std::int32_t layout) {
    const std::int32_t position = KeyAt(units, x, y);
    if (position != kNoKey) InsertKey(box, position, layout);
}

void StoreSearchText(const char16_t* text, std::int32_t layout, std::uint8_t* searchString) {
    int n = 0;
    for (const char16_t* c = text; *c != 0 && n < kSearchBoxLimit; ++c) {
        char16_t unit = *c;
        if (InLetters(unit, layout)) unit = char16_t(unit - layout + kFirstLetterCode);
        if (unit == kSpace && c[1] == kSpace) continue;
        // The book stores Hebrew punctuation as ASCII. Any other unit beyond 8 bits (points,
        // which the search ignores anyway, or pasted text of another script) has no code: keeping
        // its low byte would turn U+052A into the "*" wildcard and U+0100 into the string's end.
        unit = BookPunctuation(unit);
        if (unit > 0xFF) continue;
        searchString[n++] = std::uint8_t(unit);
    }
    searchString[n] = 0;
}

char16_t BoxUnitFromLayout(char16_t unit, std::int32_t layout) {
    if (layout == kLayoutUnicode) return unit;
    if (InLetters(unit, layout)) return char16_t(kAlef + (unit - layout));
    // Layout 97 shows its letters through the table it shares with layout 224.
    if (layout == kLayoutNeverReversed && InLetters(unit, kLayout224Base))
        return char16_t(kAlef + (unit - kLayout224Base));
    return unit;
}

char16_t LayoutUnitFromBox(char16_t unit, std::int32_t layout) {
    if (InLetters(unit, kAlef)) return char16_t(layout + (unit - kAlef));
    return unit;
}

std::u16string ReadingToDisplayOrder(const std::u16string& text) {
    std::u16string out(text.rbegin(), text.rend());
    for (char16_t& unit : out) unit = MirroredBracket(unit);
    return out;
}
