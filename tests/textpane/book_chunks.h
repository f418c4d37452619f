#pragma once
// The article chunks of whichever book the test links, each with its decoded text length (the
// chunk's text holds NULs between records, so its length comes from the stored payload).

#include <gtest/gtest.h>

#include <vector>

#include "content/chunk.h"

struct LoadedChunk {
    ChunkText text;
    std::size_t length = 0;
};

inline std::vector<int> ArticleChunkNumbers() {
    std::vector<int> numbers;
    for (std::size_t k = 0; k < kProgramResources.count; ++k) {
        const int chunk = kProgramResources.entries[k].id - kResourceIdBase;
        if (chunk >= 1 && chunk <= 48) numbers.push_back(chunk);
    }
    return numbers;
}

inline LoadedChunk LoadArticleChunk(int n) {
    LoadedChunk loaded;
    int result = 0;
    loaded.text = LoadChunk(n, &result);
    const RawResource* resource =
        FindRawResource(kProgramResources, std::uint16_t(n + kResourceIdBase));
    if (loaded.text && resource) {
        // The payload opens with its packed length and then the text length, both big-endian.
        const std::uint8_t* payload = resource->data + kChunkHeaderSize;
        loaded.length = std::size_t{payload[2]} << 8 | payload[3];
    }
    return loaded;
}
