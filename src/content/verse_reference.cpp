/*
 * Parses a typed chapter and verse: the text is trimmed and split at a colon or else at the first
 * space, and each part is read as up to three decimal digits or as a Hebrew numeral summed letter
 * by letter under an order check. A part worth 0 rejects the whole reference.
 */
#include "content/verse_reference.h"

#include <array>

namespace {

constexpr int kLargestNumber = 999;
constexpr char16_t kAlef = u'\u05D0';
constexpr char16_t kTav = u'\u05EA';
constexpr char16_t kGeresh = u'\u05F3';
constexpr char16_t kGershayim = u'\u05F4';

// U+05D0 to U+05EA, final forms counting as their letters.
constexpr std::array<int, 27> kLetterValues{
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  20,  20,  30,  40,
    40, 50, 50, 60, 70, 80, 80, 90, 90, 100, 200, 300, 400,
};

bool IsPoint(char16_t c) {
    // The maqaf is left out, so a numeral holding one fails as a non-letter.
    return c >= u'\u0591' && c <= u'\u05C7' && c != u'\u05BE';
}

bool IsNumeralMark(char16_t c) {
    return c == kGeresh || c == kGershayim || c == u'\'' || c == u'"';
}

int DecimalValue(std::u16string_view text) {
    // Four or more digits give 0, which keeps decimal values within 999.
    if (text.empty() || text.size() > 3) return 0;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

int NumberValue(std::u16string_view text) {
    if (!text.empty() && text[0] >= u'0' && text[0] <= u'9') return DecimalValue(text);
    return HebrewNumeralValue(text);
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Letters stand largest first, one for the tens and one for the units; hundreds add up (תק is 500,
// תת 800). Fifteen and sixteen are written nine and six, nine and seven.
bool MayFollow(int previous, int letter) {
    // Hundreds repeat only as 400: תת passes, while קק fails since 100 is not below 100.
    if (previous >= 100) return letter < previous || (letter == 400 && previous == 400);
    if (previous >= 10) return letter < 10;
    // Only 9 takes a following unit, and only 6 or 7 (טו, טז).
    return previous == 9 && (letter == 6 || letter == 7);
}

}  // namespace

int HebrewNumeralValue(std::u16string_view text) {
    int value = 0;
    int previous = 0;
    bool sawLetter = false;
    for (char16_t c : text) {
        if (IsPoint(c)) continue;
        if (IsNumeralMark(c)) {
            // A mark before any letter fails; after a letter, marks are skipped wherever they
            // fall.
            if (!sawLetter) return 0;
            continue;
        }
        if (c < kAlef || c > kTav) return 0;
        const int letter = kLetterValues[c - kAlef];
        if (sawLetter && !MayFollow(previous, letter)) return 0;
        value += letter;
        previous = letter;
        sawLetter = true;
    }
    // Repeated 400s pass the order check, so the cap matters: four tavs sum to 1600 and give 0.
    return sawLetter && value <= kLargestNumber ? value : 0;
}

std::optional<VerseReference> ParseVerseReference(std::u16string_view text) {
    text = Trim(text);
    std::u16string_view chapterText = text;
    std::u16string_view verseText;
    const std::size_t colon = text.find(u':');
    if (colon != std::u16string_view::npos) {
        chapterText = Trim(text.substr(0, colon));
        verseText = Trim(text.substr(colon + 1));
        if (verseText.empty()) return std::nullopt;
    } else {
        // Without a colon the first space splits: "12 1" gives chapter "12" and verse "1"; "12"
        // leaves the verse empty, so it stays 0.
        std::size_t space = 0;
        while (space < text.size() && !IsSpace(text[space])) ++space;
        chapterText = text.substr(0, space);
        verseText = Trim(text.substr(space));
    }
    VerseReference reference;
    reference.chapter = NumberValue(chapterText);
    if (reference.chapter == 0) return std::nullopt;
    if (!verseText.empty()) {
        reference.verse = NumberValue(verseText);
        if (reference.verse == 0) return std::nullopt;
    }
    return reference;
}
