/*
 * Turns parsed chunk sources into stored chunks and checks each one by decoding it back. For each
 * chunk, CompileChunks builds the text, bounds its size, compresses it, wraps it as a stored
 * chunk, decodes that with the reader's decoder and compares the result with the text, then finds
 * its verse places. All stages share one Diagnostics list, and a stage notices its own errors by
 * watching the list grow. CompileBookFolder chains folder reading, parsing, compiling and the
 * book-wide verse check, and returns nothing unless the whole run reported no error.
 */
#include "book_compiler.h"

#include <cstdio>

#include "chunk_text.h"
#include "content/chunk.h"
#include "palmdoc_compress.h"
#include "stored_chunk.h"
#include "verse_places.h"

std::vector<CompiledChunk> CompileChunks(const std::vector<ChunkSource>& chunks,
                                         Diagnostics& diagnostics) {
    std::vector<CompiledChunk> compiled;
    for (const ChunkSource& chunk : chunks) {
        // Diagnostics may already hold parse errors from other chunks, so only growth during
        // BuildChunkText marks this chunk as failed and skips it.
        const std::size_t errorsBefore = diagnostics.size();
        Bytes text = BuildChunkText(chunk, diagnostics);
        if (diagnostics.size() != errorsBefore) continue;

        const std::string name = "chunk " + std::to_string(chunk.number);
        if (text.size() > kMaxTextSize) {
            Report(diagnostics, chunk.place,
                   name + " text is " + std::to_string(text.size()) +
                       " bytes, more than the 65535 a chunk can hold");
            continue;
        }
        const Bytes stream = CompressOptimal(text);
        // FitsStoredChunk judges the full stored size, header plus stream plus trailer, which is
        // the figure the message reports.
        if (!FitsStoredChunk(text.size(), stream.size())) {
            Report(diagnostics, chunk.place,
                   name + " would be stored in " +
                       std::to_string(kStoredHeaderSize + stream.size() + kStoredTrailerSize) +
                       " bytes, more than 65535");
            continue;
        }
        Bytes stored = BuildStoredChunk(chunk.number, text.size(), stream);
        Bytes decoded;
        // Decoding with the reader's decoder and comparing byte for byte catches any mismatch
        // between compressor, stored layout and reader before the chunk is kept.
        if (!DecodeStoredChunk(stored, decoded) || decoded != text) {
            Report(diagnostics, chunk.place, name + " does not decode back to its text");
            continue;
        }
        // Verse errors go to diagnostics but do not drop the chunk; CompileBookFolder still
        // rejects the whole book if any were reported.
        std::vector<VersePlace> verses = FindVersePlaces(chunk, text, diagnostics);
        compiled.push_back({chunk.number, std::move(text), std::move(stored), std::move(verses)});
    }
    return compiled;
}

std::vector<CompiledChunk> CompileBookFolder(const std::filesystem::path& dir,
                                             Diagnostics& diagnostics) {
    const std::vector<SourceFile> files = ReadSourceFolder(dir, diagnostics);
    const std::vector<ChunkSource> chunks = ParseBook(files, diagnostics);
    // Encoding errors are worth reporting together with the parse errors.
    std::vector<CompiledChunk> compiled = CompileChunks(chunks, diagnostics);
    // The returned places are not kept here; the call runs for its reports of verses given twice
    // across chunks.
    BookVerses(compiled, diagnostics);
    // All or nothing: any diagnostic from reading, parsing, encoding or verse checks empties the
    // result, even though CompileChunks kept the good chunks.
    if (!diagnostics.empty()) return {};
    return compiled;
}

std::vector<VersePlace> BookVerses(const std::vector<CompiledChunk>& chunks,
                                   Diagnostics& diagnostics) {
    std::vector<VersePlace> places;
    for (const CompiledChunk& chunk : chunks)
        places.insert(places.end(), chunk.verses.begin(), chunk.verses.end());
    SortVersePlaces(places, diagnostics);
    return places;
}

// Fails on an unreadable header, on a payload that claims more bytes than the span holds, or when
// UnpackChunk returns nothing; otherwise copies textLength bytes of the unpacked text.
bool DecodeStoredChunk(std::span<const std::uint8_t> stored, Bytes& text) {
    StoredHeader header;
    if (!ReadStoredHeader(stored, header)) return false;
    // Keeps UnpackChunk from reading past the end of stored when the header's payload length is
    // larger than the data.
    if (stored.size() < kPayloadOffset + header.payloadLength) return false;
    int result = 0;
    ChunkText decoded = UnpackChunk(stored.data() + kPayloadOffset, header.payloadLength, &result);
    if (!decoded) return false;
    text.assign(decoded.get(), decoded.get() + header.textLength);
    return true;
}

std::vector<int> MissingBookChunks(const std::vector<CompiledChunk>& chunks) {
    std::vector<int> missing;
    // Linear search for each wanted number; fine for the few dozen chunks of one book.
    auto has = [&](int number) {
        for (const CompiledChunk& chunk : chunks)
            if (chunk.number == number) return true;
        return false;
    };
    for (int number = 1; number <= kLastArticleChunk; ++number)
        if (!has(number)) missing.push_back(number);
    if (!has(kIndexChunk)) missing.push_back(kIndexChunk);
    return missing;
}

std::string CompileSummary(const std::vector<CompiledChunk>& chunks) {
    std::size_t textBytes = 0;
    std::size_t storedBytes = 0;
    for (const CompiledChunk& chunk : chunks) {
        textBytes += chunk.text.size();
        storedBytes += chunk.stored.size();
    }
    char ratio[32];
    // The ratio is stored bytes over text bytes, so smaller is better: 600 stored for 1000 text
    // prints 0.600; with no text it prints 0.000 instead of dividing by zero.
    std::snprintf(ratio, sizeof ratio, "%.3f",
                  textBytes ? static_cast<double>(storedBytes) / textBytes : 0.0);
    return std::to_string(chunks.size()) + " chunks, " + std::to_string(textBytes) +
           " text bytes, " + std::to_string(storedBytes) + " stored bytes, ratio " + ratio;
}
