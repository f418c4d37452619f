// Compression of every chunk of the book: the optimal parse the stored chunks use, and the greedy
// parse beside it. The book source is read and encoded by the book compiler at start-up, so only
// the parsing is timed. Counters give the stream size over the text size for each parse.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "book_compiler.h"
#include "palmdoc_compress.h"

namespace {

const std::vector<CompiledChunk>& BookChunks() {
    static const std::vector<CompiledChunk> chunks = [] {
        Diagnostics diagnostics;
        std::vector<CompiledChunk> compiled = CompileBookFolder(BENCH_BOOK_DIR, diagnostics);
        for (const Diagnostic& d : diagnostics) {
            std::fprintf(stderr, "%s\n", FormatDiagnostic(d).c_str());
        }
        return compiled;
    }();
    return chunks;
}

void CompressBook(benchmark::State& state, Bytes (*compress)(std::span<const std::uint8_t>)) {
    const std::vector<CompiledChunk>& chunks = BookChunks();
    if (chunks.empty()) {
        state.SkipWithError("the book source did not compile");
        return;
    }
    std::size_t textBytes = 0;
    for (const CompiledChunk& chunk : chunks) textBytes += chunk.text.size();
    std::size_t streamBytes = 0;
    for (auto _ : state) {
        streamBytes = 0;
        for (const CompiledChunk& chunk : chunks) {
            const Bytes stream = compress(chunk.text);
            benchmark::DoNotOptimize(stream.data());
            streamBytes += stream.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * textBytes));
    state.counters["chunks"] = static_cast<double>(chunks.size());
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["stream_bytes"] = static_cast<double>(streamBytes);
    state.counters["ratio"] = static_cast<double>(streamBytes) / static_cast<double>(textBytes);
}

BENCHMARK_CAPTURE(CompressBook, optimal, &CompressOptimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompressBook, greedy, &CompressGreedy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
