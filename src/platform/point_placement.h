#pragma once
// Where a Hebrew point goes in a run of units laid out left to right: over the middle of its
// letter. Both the screen and the page surface centre points this way.

#include <cstdint>

// The middle of the letter the point at unit i stands over: the first unit after it that is not
// a point, else the last one before it (a point that ends the run), from the units' left edges
// (left holds count + 1 of them). A run of points alone keeps the point's own left edge.
template <class IsPoint>
double LetterCentreForPoint(const std::int32_t* left, std::int32_t count, std::int32_t i,
                            IsPoint isPoint) {
    std::int32_t letter = i + 1;
    while (letter < count && isPoint(letter)) ++letter;
    if (letter == count) {
        letter = i - 1;
        while (letter >= 0 && isPoint(letter)) --letter;
    }
    return letter >= 0 ? (left[letter] + left[letter + 1]) / 2.0 : double(left[i]);
}
