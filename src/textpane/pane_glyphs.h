#pragma once
// The display characters of one code under a character layout, as the glyph measuring, the
// glyph-by-glyph drawing and the fitting of left-to-right runs need them one code at a time.

#include <cstdint>

struct DisplayOptions;

struct GlyphUnits {
    char16_t first = 0;   // 0: the code shows nothing in this layout
    char16_t second = 0;  // 0: the code shows one character
};

// The code's characters in table order (for a holam pair, the point first).
GlyphUnits GlyphUnitsOf(std::uint8_t code, std::int32_t layout);

// With vowel points hidden: nothing for a point, the plain letter for a letter that carries a
// point, dagesh or dot (and for a point-and-letter pair), every other code as GlyphUnitsOf gives
// it. Letters keep the advance of their pointed form, so the layout does not change.
GlyphUnits PlainGlyphUnitsOf(std::uint8_t code, std::int32_t layout);

// The code's characters as the options draw them: GlyphUnitsOf, or PlainGlyphUnitsOf when the
// points are hidden.
GlyphUnits DrawnGlyphUnitsOf(std::uint8_t code, const DisplayOptions& options);

// What the units DrawnGlyphUnitsOf gives stand for, as Unicode characters, where the font position
// alone cannot tell: under layout 128 the Unicode characters of the same code (the positions 167
// and 169 each stand for two letters there), 0 for codes outside the mapped range and in every
// other layout (the surface's own rule then decides).
GlyphUnits ShownGlyphUnitsOf(std::uint8_t code, const DisplayOptions& options);

// How many display units the code turns into: 0, 1 or 2.
int DisplayUnitCount(std::uint8_t code, std::int32_t layout);
