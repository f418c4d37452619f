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
    loaded.text = LoadChunk(n, &result, &loaded.length);
    return loaded;
}
