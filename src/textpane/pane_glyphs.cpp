#include "textpane/pane_glyphs.h"

#include "textpane/char_tables.h"
#include "textpane/display_text.h"

GlyphUnits GlyphUnitsOf(std::uint8_t code, std::int32_t layout) {
    if (!IsMappedCode(code)) return GlyphUnits{code, 0};
    const int row = code - kFirstMappedCode;
    if (layout == kLayoutUnicode)
        return GlyphUnits{kLayout1488[row].first, kLayout1488[row].second};
    if (layout == kLayout128Base) return GlyphUnits{kLayout128[row].first, kLayout128[row].second};
    return GlyphUnits{kLayout224[row], 0};
}

GlyphUnits PlainGlyphUnitsOf(std::uint8_t code, std::int32_t layout) {
    if (IsPointCode(code)) return GlyphUnits{};
    if (!IsMappedCode(code)) return GlyphUnitsOf(code, layout);
    // The 224 table already shows every pointed code as its bare letter, 224 + the letter's
    // place in the alphabet; punctuation and digits there are their own values, below 224.
    const int shown = kLayout224[code - kFirstMappedCode];
    if (shown < kLayout224Base) return GlyphUnitsOf(code, layout);
    const int letter = shown - kLayout224Base;
    if (layout == kLayoutUnicode) return GlyphUnits{char16_t(kLayoutUnicode + letter), 0};
    if (layout == kLayout128Base) return GlyphUnits{char16_t(kLayout128Base + letter), 0};
    return GlyphUnits{char16_t(shown), 0};
}

GlyphUnits DrawnGlyphUnitsOf(std::uint8_t code, const DisplayOptions& options) {
    return options.pointsHidden ? PlainGlyphUnitsOf(code, options.layout)
                                : GlyphUnitsOf(code, options.layout);
}

GlyphUnits ShownGlyphUnitsOf(std::uint8_t code, const DisplayOptions& options) {
    if (options.layout != kLayout128Base || !IsMappedCode(code)) return GlyphUnits{};
    // Layouts 128 and 1488 give the same codes two units, in the same order.
    DisplayOptions unicode = options;
    unicode.layout = kLayoutUnicode;
    return DrawnGlyphUnitsOf(code, unicode);
}

int DisplayUnitCount(std::uint8_t code, std::int32_t layout) {
    const GlyphUnits units = GlyphUnitsOf(code, layout);
    if (units.first == 0) return 0;
    return units.second == 0 ? 1 : 2;
}
