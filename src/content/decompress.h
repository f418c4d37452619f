#pragma once
// Chunk payloads: the 4-byte stream header (packed length P, text length U, big-endian) and the
// PalmDOC LZ77 stream that follows it.

#include <cstdint>

#include "core/memory.h"

// Codes stored through the result pointer when an operation fails; success stores nothing.
enum ChunkResult : int {
    kChunkMissing = 1,     // LoadChunk: no resource n + 1000
    kChunkUnloadable = 2,  // LoadChunk: empty resource; UnCompress: no output buffer
    kChunkBadHeader = 3,   // UnpackChunk: payload length below 5 or packed length 0
    kChunkNoSource = 4,    // UnCompress: no source or text length 0
    kChunkBadStream = 5,   // UnCompress: the stream did not yield exactly U bytes
};

// A decompressed text: U bytes of text, a NUL at [U], one spare byte.
using ChunkText = Owned<std::uint8_t>;

// Decodes the payload's stream; on success the text's length is stored through textLength.
ChunkText UnpackChunk(const std::uint8_t* payload, std::uint16_t payloadLength, int* result,
                      std::size_t* textLength = nullptr);

// Decodes exactly unpackedLength bytes. Bytes left in the stream after that are ignored. A stream
// that runs out first, or that is malformed (a back-reference of distance 0 or reaching before the
// text's start, a literal run past the packed bytes, a back-reference missing its second byte),
// fails with kChunkBadStream after the "UnCompress() buffer error!" message.
ChunkText UnCompress(const std::uint8_t* source, std::uint16_t packedLength,
                     std::uint16_t unpackedLength, int* result);
