#include "platform/hebrew_fallback.h"

#include <array>

#include "core/hebrew_letters.h"
#include "textpane/char_tables.h"

namespace {

constexpr int kFirstPosition = 128;
constexpr int kPositions = 128;
constexpr int kHebrewLetters = 27;

using PositionTable = std::array<char16_t, kPositions>;

void SetOnce(PositionTable& table, int position, char16_t character) {
    if (position < kFirstPosition || position >= kFirstPosition + kPositions) return;
    if (table[position - kFirstPosition] == 0) table[position - kFirstPosition] = character;
}

// Inverts the layout tables. Letters come first from their positions; then single characters;
// the parts of pairs only fill positions nothing else claims, because a few pairs reuse the
// position of another letter form for their letter.
PositionTable BuildTable() {
    PositionTable table{};
    for (int k = 0; k < kHebrewLetters; ++k) {
        SetOnce(table, kLayout128Base + k, char16_t(kAlef + k));
        SetOnce(table, kLayout224Base + k, char16_t(kAlef + k));
    }
    for (int row = 0; row < kMappedCodeCount; ++row) {
        if (kLayout128[row].second == 0) {
            SetOnce(table, kLayout128[row].first, kLayout1488[row].first);
        }
    }
    for (int row = 0; row < kMappedCodeCount; ++row) {
        if (kLayout128[row].second != 0) {
            SetOnce(table, kLayout128[row].first, kLayout1488[row].first);
            SetOnce(table, kLayout128[row].second, kLayout1488[row].second);
        }
    }
    return table;
}

}  // namespace

char16_t HebrewForFontPosition(char16_t unit) {
    static const PositionTable table = BuildTable();
    if (unit < kFirstPosition || unit >= kFirstPosition + kPositions) return 0;
    return table[unit - kFirstPosition];
}
