#pragma once
// A chapter and verse as a reader types it: "12:1", "12 1", "12" (the chapter alone), or the same
// in Hebrew numerals ("יב:א", "יב א", "יב"), which may carry a geresh or gershayim (Hebrew or
// ASCII: "י״ב", "י\"ב", "א'").

#include <optional>
#include <string_view>

struct VerseReference {
    int chapter = 0;
    int verse = 0;  // 0: the chapter alone was given
};

// The reference, or none when the text is not one: not one or two numbers, a number 0 or above
// 999, Hebrew letters out of their order of value ("בי"), or anything else besides spaces and
// one colon between the numbers.
std::optional<VerseReference> ParseVerseReference(std::u16string_view text);

// The value of a number in Hebrew letters (largest value first, geresh and gershayim and vowel
// points skipped), or 0 when the text is not one.
int HebrewNumeralValue(std::u16string_view text);
