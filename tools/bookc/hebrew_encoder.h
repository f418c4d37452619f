#pragma once
// Unicode Hebrew text to the book's 8-bit codes. Text is taken apart into clusters (a base
// character and the marks that sit on it) so that letters with dagesh, shin and sin dots, holam
// on vav or lamed, and final kaf with qamats or sheva become their combined codes, and so that
// display ordering can move each cluster as a unit.

#include <cstdint>
#include <string_view>
#include <vector>

#include "diagnostics.h"

struct CodeCluster {
    std::uint8_t base = 0;  // letter (maybe combined with marks), space, digit or punctuation
    std::vector<std::uint8_t> points;  // point codes the base carries, in canonical order
    char16_t bidiChar = 0;             // the base character as written: its direction and mirror
};

// Encodes one source line into clusters in reading order. Each character that cannot be encoded
// is reported at its line and column; the clusters are then incomplete.
std::vector<CodeCluster> EncodeLine(std::string_view utf8, const SourcePlace& place,
                                    Diagnostics& diagnostics);

// The cluster of a single space, as used to join lines.
CodeCluster SpaceCluster();
