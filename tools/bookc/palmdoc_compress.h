#pragma once
// PalmDOC LZ77 streams. A stream is a sequence of:
//   0x00, 0x09-0x7F     the byte itself
//   0x01-0x08 (n)       the next n bytes, copied as they are
//   0x80-0xBF, m        copy (w >> 3) & 0x7FF back, (w & 7) + 3 bytes long, w = byte * 256 + m
//   0xC0-0xFF           a space, then the byte XOR 0x80
// Both parsers find earlier occurrences with the same hash chains, so the optimal parse can
// always do at least what the greedy one does.

#include <cstdint>
#include <span>

#include "bytes.h"

// At each position takes the longest back-reference, else a space pair, else literals.
Bytes CompressGreedy(std::span<const std::uint8_t> text);

// The shortest stream over every choice at every position: single literals, literal runs of 1
// to 8 bytes, space pairs and back-references of each length up to the longest match found.
Bytes CompressOptimal(std::span<const std::uint8_t> text);
