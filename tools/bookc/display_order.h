#pragma once
// Storage order of encoded text. Right-to-left records hold their codes as they stand on the
// screen, left to right; each point code comes right before the code of the letter carrying it.

#include <cstdint>
#include <span>
#include <vector>

#include "hebrew_encoder.h"

// Runs the Unicode bidi algorithm (paragraph level right-to-left, brackets mirrored) over the
// clusters and returns their codes in display order.
std::vector<std::uint8_t> DisplayOrderCodes(std::span<const CodeCluster> clusters);

// The codes in reading order, for left-to-right records.
std::vector<std::uint8_t> ReadingOrderCodes(std::span<const CodeCluster> clusters);

// The cluster order that the bidi algorithm gives: entry k is the index of the cluster shown k-th
// from the left. With `inverse`, the clusters are taken as already in display order and the
// result is their reading order instead. `mirrored` receives, per output position, whether the
// cluster is shown mirrored (it lies in a right-to-left run).
std::vector<int> BidiOrder(std::span<const char16_t> baseChars, bool inverse,
                           std::vector<bool>* mirrored);
