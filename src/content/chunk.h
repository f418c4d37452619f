#pragma once
// Content chunks: find chunk n among the program's resources, check its header and decompress it
// into a new NUL-terminated buffer owned by the caller.

#include <cstdint>

#include "content/decompress.h"
#include "content/resources.h"

constexpr int kIndexChunk = 31767;
constexpr int kResourceIdBase = 1000;
constexpr int kChunkHeaderSize = 6;  // payload length L, chunk number, chunk number again

// Chunk n (n > 0) from the program's own resources; nothing and no code for n <= 0. The text's
// length U (the NUL at [U] not counted) is stored through textLength when one is given.
ChunkText LoadChunk(int n, int* result, std::size_t* textLength = nullptr);
ChunkText LoadChunkFrom(const ResourceTable& resources, int n, int* result,
                        std::size_t* textLength = nullptr);
