#pragma once
// The 8-bit character layouts (128, 224 and 97) were made for fonts that carry Hebrew glyphs on
// byte positions 128 to 255. The faces installed on Linux put Latin letters there, so at the
// moment a glyph is measured or drawn the platform shows the Hebrew letter or point the position
// stands for instead. The book logic keeps the 8-bit units unchanged.

// The Unicode Hebrew character that an 8-bit font position stands for in layout 128 or in
// layouts 224 and 97 (the two never share a position with different meanings), or 0 when the
// position stands for none.
char16_t HebrewForFontPosition(char16_t unit);

// The character a face shows for an 8-bit unit: the unit itself in a face that carries its own
// glyphs on the 8-bit positions (rawPositions), else what the caller says the unit stands for
// (shownAs, 0 for nothing said), else the Hebrew character of the position, else the unit.
// Inline: it is asked for every unit measured or drawn.
inline char16_t ShownCharacter(bool rawPositions, char16_t unit, char16_t shownAs) {
    if (rawPositions) return unit;
    if (shownAs != 0) return shownAs;
    if (unit < 0x80 || unit >= 0x100) return unit;  // not an 8-bit position: shows as itself
    const char16_t hebrew = HebrewForFontPosition(unit);
    return hebrew != 0 ? hebrew : unit;
}
