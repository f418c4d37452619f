#pragma once
// The 8-bit character layouts (128, 224 and 97) were made for fonts that carry Hebrew glyphs on
// byte positions 128 to 255. The faces installed on Linux put Latin letters there, so at the
// moment a glyph is measured or drawn the platform shows the Hebrew letter or point the position
// stands for instead. The book logic keeps the 8-bit units unchanged.

// The Unicode Hebrew character that an 8-bit font position stands for in layout 128 or in
// layouts 224 and 97 (the two never share a position with different meanings), or 0 when the
// position stands for none.
char16_t HebrewForFontPosition(char16_t unit);
