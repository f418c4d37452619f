// Decoding speed of every chunk the program holds.

#include <benchmark/benchmark.h>

#include "content/chunk.h"

namespace {

// Reads a 16-bit length from bytes 8 and 9 of the resource, high byte first: bytes 0x01 then 0x2C
// give 300. It is taken from the header, not from the decoded text.
std::size_t TextLength(const RawResource& r) {
    return std::size_t{r.data[8]} << 8 | r.data[9];
}

void BM_LoadEveryChunk(benchmark::State& state) {
    // Summed over every iteration and never reset, so SetBytesProcessed gets the total for the
    // whole run.
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < kProgramResources.count; ++k) {
            const RawResource& r = kProgramResources.entries[k];
            ChunkText text = LoadChunk(r.id - kResourceIdBase, nullptr);
            benchmark::DoNotOptimize(text.get());
            bytes += TextLength(r);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["chunks"] = static_cast<double>(kProgramResources.count);
}
BENCHMARK(BM_LoadEveryChunk);

// The largest chunk is the one with the greatest header length; the strict comparison keeps the
// first of equal lengths.
void BM_UnCompressLargestChunk(benchmark::State& state) {
    const RawResource* largest = nullptr;
    for (std::size_t k = 0; k < kProgramResources.count; ++k) {
        const RawResource& r = kProgramResources.entries[k];
        if (!largest || TextLength(r) > TextLength(*largest)) largest = &r;
    }
    if (!largest) {
        state.SkipWithError("no chunks");
        return;
    }
    // The payload opens with two big-endian 16-bit sizes, packed then unpacked, so the compressed
    // bytes start 4 bytes in. Only UnCompress is timed, without LoadChunk's lookup.
    const std::uint8_t* payload = largest->data + kChunkHeaderSize;
    auto packed = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
    auto unpacked = static_cast<std::uint16_t>(payload[2] << 8 | payload[3]);
    for (auto _ : state) {
        ChunkText text = UnCompress(payload + 4, packed, unpacked, nullptr);
        benchmark::DoNotOptimize(text.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * unpacked);
}
BENCHMARK(BM_UnCompressLargestChunk);

}  // namespace

BENCHMARK_MAIN();
