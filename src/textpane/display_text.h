#pragma once
// Turning a run of the book's 8-bit codes into display text (UTF-16 units, NUL-terminated) for
// the character layout in force, and reversing display text for the Reverse option.

#include <cstdint>

#include "core/memory.h"

// The layout in force (FontAsciiBase: 1488, 128, 224 or 97), whether the Reverse option is on, and
// whether vowel points are hidden: then a point shows nothing and a letter carrying a dagesh, a
// shin or sin dot or a holam shows as its plain letter (see PlainGlyphUnitsOf).
struct DisplayOptions {
    std::int32_t layout;
    bool reverse;
    bool pointsHidden = false;
};

// A reusable output buffer shared by the measuring and drawing of runs. It only grows; the text
// obtained through it stays valid until the next conversion through it.
struct ConversionBuffer {
    Owned<char16_t> units;      // room for 2 * capacity + 2 units
    std::int32_t capacity = 0;  // in codes
};

// Converts up to n codes (fewer when a 0 code comes first) into the buffer and returns the text,
// or nothing when memory runs out. extra, when given, receives the difference between the units
// written and the codes converted: +1 for every code that gives two units, -1 for every code that
// gives none. Under the Reverse option (never in layout 97) the units are reversed. With points
// hidden each code gives its plain letter, or nothing for a point.
char16_t* ToDisplayText(const std::uint8_t* codes, std::int32_t n, ConversionBuffer& buffer,
                        std::int32_t* extra, const DisplayOptions& options);

// Beside the display text of the same codes and options, unit for unit, the Unicode character each
// unit stands for where its font position alone cannot tell (ShownGlyphUnitsOf; 0 elsewhere), to
// hand to the surface with the display text. Nothing outside layout 128 or when memory runs out.
char16_t* ToShownText(const std::uint8_t* codes, std::int32_t n, ConversionBuffer& buffer,
                      const DisplayOptions& options);

// The same into a new buffer of 2n + 2 units that the caller owns.
Owned<char16_t> ToDisplayText(const std::uint8_t* codes, std::int32_t n, std::int32_t* extra,
                              const DisplayOptions& options);

// The unit shown for a bracket in reversed text: ( ), [ ] and { } turn into each other; every
// other unit is its own mirror.
char16_t MirroredBracket(char16_t unit);

// Reverses count units in place, turning each bracket into its mirror (MirroredBracket). Returns
// 0, or 1 with the text unchanged when no working memory is available.
int ReverseDisplayText(char16_t* text, std::int32_t count);
