#include "textpane/pane_glyphs.h"

#include "textpane/char_tables.h"

GlyphUnits GlyphUnitsOf(std::uint8_t code, std::int32_t layout) {
    if (!IsMappedCode(code)) return GlyphUnits{code, 0};
    const int row = code - kFirstMappedCode;
    if (layout == kLayoutUnicode)
        return GlyphUnits{kLayout1488[row].first, kLayout1488[row].second};
    if (layout == kLayout128Base) return GlyphUnits{kLayout128[row].first, kLayout128[row].second};
    return GlyphUnits{kLayout224[row], 0};
}

int DisplayUnitCount(std::uint8_t code, std::int32_t layout) {
    const GlyphUnits units = GlyphUnitsOf(code, layout);
    if (units.first == 0) return 0;
    return units.second == 0 ? 1 : 2;
}
