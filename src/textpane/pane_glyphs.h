#pragma once
// The display characters of one code under a character layout, as the glyph measuring, the
// glyph-by-glyph drawing and the fitting of left-to-right runs need them one code at a time.

#include <cstdint>

struct GlyphUnits {
    char16_t first = 0;   // 0: the code shows nothing in this layout
    char16_t second = 0;  // 0: the code shows one character
};

// The code's characters in table order (for a holam pair, the point first).
GlyphUnits GlyphUnitsOf(std::uint8_t code, std::int32_t layout);

// How many display units the code turns into: 0, 1 or 2.
int DisplayUnitCount(std::uint8_t code, std::int32_t layout);
