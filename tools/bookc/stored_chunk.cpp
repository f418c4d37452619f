/*
 * Builds and reads back the stored chunk layout. BuildStoredChunk writes five big-endian 16-bit
 * header fields, then the stream, then a zero trailer, and ReadStoredHeader reads the same five
 * fields from the same offsets. FitsStoredChunk is the check to make before building, because
 * PutBigEndian keeps only the low 16 bits of each value.
 */
#include "stored_chunk.h"

#include "content/chunk.h"

namespace {

// Writes the low 16 bits, high byte first; for example 0x1234 becomes 0x12, 0x34.
void PutBigEndian(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

std::uint16_t GetBigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

}  // namespace

ChunkNumbers HeaderNumbers(int chunk) {
    if (chunk == kIndexChunk) return {1, 0x00FF};
    return {static_cast<std::uint16_t>(chunk), static_cast<std::uint16_t>(chunk)};
}

std::uint16_t ResourceId(int chunk) {
    return static_cast<std::uint16_t>(chunk + kResourceIdBase);
}

bool FitsStoredChunk(std::size_t textSize, std::size_t streamSize) {
    // For example, a 65521-byte stream gives 10 + 65521 + 4 = 65535 stored bytes and fits; one
    // byte more does not.
    return textSize > 0 && textSize <= kMaxTextSize && streamSize > 0 &&
           kStoredHeaderSize + streamSize + kStoredTrailerSize <= kMaxStoredSize;
}

Bytes BuildStoredChunk(int chunk, std::size_t textSize, std::span<const std::uint8_t> stream) {
    const ChunkNumbers numbers = HeaderNumbers(chunk);
    Bytes stored;
    stored.reserve(kStoredHeaderSize + stream.size() + kStoredTrailerSize);
    // L counts from offset 6: P and U (4 bytes), the P stream bytes, and the 4 trailer bytes. For
    // a 100-byte stream, L is 108.
    PutBigEndian(stored, stream.size() + 8);
    PutBigEndian(stored, numbers.first);
    PutBigEndian(stored, numbers.second);
    PutBigEndian(stored, stream.size());
    PutBigEndian(stored, textSize);
    stored.insert(stored.end(), stream.begin(), stream.end());
    stored.insert(stored.end(), kStoredTrailerSize, 0);
    return stored;
}

bool ReadStoredHeader(std::span<const std::uint8_t> stored, StoredHeader& header) {
    if (stored.size() < kStoredHeaderSize) return false;
    header = {GetBigEndian(stored, 0), GetBigEndian(stored, 2), GetBigEndian(stored, 4),
              GetBigEndian(stored, 6), GetBigEndian(stored, 8)};
    // Only the header and the announced stream must be present; the trailer is not required.
    return stored.size() >= kStoredHeaderSize + header.packedLength;
}
