#pragma once
// The stored form of a chunk, as the reader finds it among its resources. Header fields are
// big-endian 16-bit: payload length L = P + 8, chunk number, chunk number again (1 and 0x00FF for
// the index), packed length P, text length U; then the P stream bytes and four zero bytes.

#include <cstdint>
#include <span>

#include "bytes.h"

constexpr std::size_t kStoredHeaderSize = 10;  // L, number, number, P, U
constexpr std::size_t kPayloadOffset = 6;      // L counts the bytes from here on
constexpr std::size_t kStoredTrailerSize = 4;
constexpr std::size_t kMaxStoredSize = 0xFFFF;
constexpr std::size_t kMaxTextSize = 0xFFFF;

struct ChunkNumbers {
    std::uint16_t first;
    std::uint16_t second;
};

// The two number fields of the header: n and n for articles, 1 and 0x00FF for the index.
ChunkNumbers HeaderNumbers(int chunk);

std::uint16_t ResourceId(int chunk);

// Whether a text of this length and its stream fit the 16-bit fields.
bool FitsStoredChunk(std::size_t textSize, std::size_t streamSize);

Bytes BuildStoredChunk(int chunk, std::size_t textSize, std::span<const std::uint8_t> stream);

// The fields of a stored chunk, read back for checks and printing.
struct StoredHeader {
    std::uint16_t payloadLength;
    std::uint16_t number;
    std::uint16_t secondNumber;
    std::uint16_t packedLength;
    std::uint16_t textLength;
};

// False when the bytes are too short for the header and the stream it announces.
bool ReadStoredHeader(std::span<const std::uint8_t> stored, StoredHeader& header);
