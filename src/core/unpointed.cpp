#include "core/unpointed.h"

#include "core/hebrew_letters.h"

namespace {

constexpr char16_t kFirstForm = 0xFB1D;

// The bare letter of each pointed letter form from U+FB1D on (its canonical decomposition's first
// character); 0 for a form without a canonical decomposition (wide letters, the alternative
// ayin and plus sign, the alef-lamed ligature), which NFC keeps as it is.
constexpr char16_t kBareLetter[] = {
    0x05D9, 0,      0x05F2, 0,      0,      0,      0,      0,       // FB1D-FB24
    0,      0,      0,      0,      0,      0x05E9, 0x05E9, 0x05E9,  // FB25-FB2C
    0x05E9, 0x05D0, 0x05D0, 0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4,  // FB2D-FB34
    0x05D5, 0x05D6, 0,      0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC,  // FB35-FB3C
    0,      0x05DE, 0,      0x05E0, 0x05E1, 0,      0x05E3, 0x05E4,  // FB3D-FB44
    0,      0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA, 0x05D5, 0x05D1,  // FB45-FB4C
    0x05DB, 0x05E4,                                                  // FB4D-FB4E
};
constexpr char16_t kLastForm = kFirstForm + sizeof kBareLetter / sizeof kBareLetter[0] - 1;

// The maqaf joins words and the sof pasuq ends a verse: punctuation, kept like any other.
bool IsMark(char16_t unit) {
    return unit >= kFirstHebrewMark && unit <= kLastHebrewMark && unit != kMaqaf &&
           unit != kSofPasuq;
}

}  // namespace

std::u16string WithoutPoints(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        if (IsMark(unit)) continue;
        if (unit >= kFirstForm && unit <= kLastForm && kBareLetter[unit - kFirstForm] != 0) {
            out.push_back(kBareLetter[unit - kFirstForm]);
            continue;
        }
        out.push_back(unit);
    }
    return out;
}
