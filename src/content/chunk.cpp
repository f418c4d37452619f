#include "content/chunk.h"

namespace {
void StoreResult(int* result, int code) {
    if (result) *result = code;
}
}  // namespace

ChunkText LoadChunkFrom(const ResourceTable& resources, int n, int* result,
                        std::size_t* textLength) {
    if (n <= 0) return nullptr;
    // Resource ids are 16-bit: the index chunk 31767 is resource 32767.
    const auto id = static_cast<std::uint16_t>(static_cast<unsigned>(n) + kResourceIdBase);
    const RawResource* resource = FindRawResource(resources, id);
    if (!resource) {
        StoreResult(result, kChunkMissing);
        return nullptr;
    }
    if (resource->size < kChunkHeaderSize || !resource->data) {
        StoreResult(result, kChunkUnloadable);
        return nullptr;
    }
    const std::uint8_t* bytes = resource->data;
    auto payloadLength = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    // A header that claims more payload than the resource holds would read past it.
    if (payloadLength > resource->size - kChunkHeaderSize) {
        StoreResult(result, kChunkBadHeader);
        return nullptr;
    }
    return UnpackChunk(bytes + kChunkHeaderSize, payloadLength, result, textLength);
}

ChunkText LoadChunk(int n, int* result, std::size_t* textLength) {
    return LoadChunkFrom(kProgramResources, n, result, textLength);
}
