#pragma once
// The whole road from the book's source folder to its stored chunks.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "book_source.h"
#include "bytes.h"
#include "content/verse_table.h"

struct CompiledChunk {
    int number = 0;
    Bytes text;                      // the decompressed text
    Bytes stored;                    // header, optimal-parse stream, trailer
    std::vector<VersePlace> verses;  // where the verses of its @verses records stand in text
};

// Encodes, compresses and stores each chunk, checking every stored chunk by decoding it with the
// reader's own decoder. Chunks with errors are left out; the errors are reported.
std::vector<CompiledChunk> CompileChunks(const std::vector<ChunkSource>& chunks,
                                         Diagnostics& diagnostics);

// The verse places of all chunks in chapter and verse order; a verse given twice is reported.
std::vector<VersePlace> BookVerses(const std::vector<CompiledChunk>& chunks,
                                   Diagnostics& diagnostics);

std::vector<CompiledChunk> CompileBookFolder(const std::filesystem::path& dir,
                                             Diagnostics& diagnostics);

// The text a stored chunk decodes to with the reader's decoder; false when it does not decode.
bool DecodeStoredChunk(std::span<const std::uint8_t> stored, Bytes& text);

// The chunks a whole book must have and that are missing: each of the 48 article chunks (main
// text and commentary of 24 articles) and the index. Empty for a whole book.
std::vector<int> MissingBookChunks(const std::vector<CompiledChunk>& chunks);

// "N chunks, T text bytes, S stored bytes, ratio R".
std::string CompileSummary(const std::vector<CompiledChunk>& chunks);
