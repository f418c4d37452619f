// Decodes every chunk the program holds a number of times and prints the bytes produced, so that
// `valgrind --tool=callgrind` can count the decoder's instructions per output byte
// (see count_decoder_instructions.sh).

#include <cstdio>
#include <cstdlib>

#include "content/chunk.h"

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    unsigned long long bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < kProgramResources.count; ++k) {
            const RawResource& r = kProgramResources.entries[k];
            int result = 0;
            std::size_t length = 0;
            ChunkText text = LoadChunk(r.id - kResourceIdBase, &result, &length);
            if (!text) {
                std::fprintf(stderr, "chunk %d failed with code %d\n", r.id - kResourceIdBase,
                             result);
                return 1;
            }
            bytes += length;
        }
    }
    std::printf("%llu\n", bytes);
    return 0;
}
