#pragma once
// Content chunks: find chunk n among the program's resources, check its header and decompress it
// into a new NUL-terminated buffer owned by the caller.

#include <cstddef>
#include <cstdint>

#include "content/resources.h"
#include "core/memory.h"

// Codes stored through the result pointer when an operation fails; success stores nothing.
enum ChunkResult : int {
    kChunkMissing = 1,     // LoadChunk: no resource n + 1000
    kChunkUnloadable = 2,  // LoadChunk: empty resource; UnCompress: no output buffer
    kChunkBadHeader = 3,   // UnpackChunk: payload length below 5 or packed length 0
    kChunkNoSource = 4,    // UnCompress: no source or uncompressed length 0
    kChunkBadStream = 5,   // UnCompress: the stream did not yield exactly U bytes
};

constexpr int kIndexChunk = 31767;
constexpr int kResourceIdBase = 1000;

// A decompressed text: U bytes of text, a NUL at [U], one spare byte.
using ChunkText = Owned<std::uint8_t>;

ChunkText LoadChunk(int n, int* result);
ChunkText LoadChunkFrom(const ResourceTable& resources, int n, int* result);
ChunkText UnpackChunk(const std::uint8_t* payload, std::uint16_t payloadLength, int* result);
ChunkText UnCompress(const std::uint8_t* source, std::uint16_t packedLength,
                     std::uint16_t unpackedLength, int* result);
