// Search speed on the real book: a full pass that finds nothing (both panes shown, every other
// chunk decompressed and searched once) against decompressing every chunk, and patterns of many
// stars, which stay linear in the text.
//
// After the benchmarks it prints the full pass's cost as a multiple of decoding every chunk, both
// timed in this same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "content/chunk.h"
#include "recording_message_box.h"
#include "search/search_match.h"
#include "search/search_next.h"
#include "textpane/layout.h"
#include "textpane/pane.h"
#include "textpane/test_surface.h"

namespace {

constexpr int kArticleChunks = 48;

void DecodeEveryChunk() {
    for (int n = 1; n <= kArticleChunks; ++n) {
        ChunkText text = LoadChunk(n, nullptr);
        benchmark::DoNotOptimize(text.get());
    }
}

// The program at article 1 with both panes shown, its search string one the book lacks.
struct SearchSetup {
    SearchSetup(const std::string& pattern) {
        display.options = DisplayOptions{1488, false};
        const Rect top{0, 26, 480, 300};
        const Rect bottom{0, 310, 480, 640};
        app.TopPane = CreatePane(&surface, &display, &top, PaneSettings{}, 100);
        app.BottomPane = CreatePane(&surface, &display, &bottom, PaneSettings{}, 100);
        app.Lesson = 1;
        app.BottomSection = 12;
        Load(app.TopPane.get(), 1);
        Load(app.BottomPane.get(), 2);
        std::memcpy(app.SearchString, pattern.c_str(), pattern.size() + 1);
    }
    static void Load(TextPane* pane, int n) {
        std::size_t length = 0;
        int result = 0;
        ChunkText text = LoadChunk(n, &result, &length);
        LayoutPane(pane, std::move(text), length);
    }
    bool Pass() { return SearchNext(app, WindowHandle::MainWindow); }

    RecordingMessageBox boxes;
    TestSurface surface;
    DisplayContext display;
    AppState app;
};

// Five final pe letters in a row: nowhere in the book.
const std::string kAbsent = "ttttt";
// Sixteen stars between sixteen alefs and a bar, a code the book never holds: every alef starts a
// candidate that reaches the stars, and none can succeed.
std::string ManyStars() {
    std::string p = "|";
    for (int i = 0; i < 16; ++i) p += "*a";
    return p;
}

void BM_DecodeEveryChunk(benchmark::State& state) {
    for (auto _ : state) DecodeEveryChunk();
    state.counters["chunks"] = kArticleChunks;
}
BENCHMARK(BM_DecodeEveryChunk)->Unit(benchmark::kMillisecond);

void BM_FullPassNotFound(benchmark::State& state) {
    SearchSetup setup(kAbsent);
    for (auto _ : state) {
        if (setup.Pass()) state.SkipWithError("found");
    }
    state.counters["not_found_boxes"] = double(setup.boxes.shown.size()) / state.iterations();
}
BENCHMARK(BM_FullPassNotFound)->Unit(benchmark::kMillisecond);

void BM_FullPassManyStars(benchmark::State& state) {
    SearchSetup setup(ManyStars());
    for (auto _ : state) {
        if (setup.Pass()) state.SkipWithError("found");
    }
}
BENCHMARK(BM_FullPassManyStars)->Unit(benchmark::kMillisecond);

// One record of n alefs and a pattern whose every part but the last matches everywhere: each
// star opens a nested match that fails only at the record's end. Without cutting the search off
// at the first failing part this is exponential in the stars; here it grows with n.
void BM_StarsWorstCase(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    std::vector<std::uint8_t> text(n + 4, 'a');
    text[0] = 0xB1;
    text[1] = 0;
    text[n + 2] = 0;
    text[n + 3] = 0;
    const std::string pattern = ManyStars();
    for (auto _ : state) {
        std::uint16_t length = 0;
        benchmark::DoNotOptimize(SearchChunk(text.data(), text.size(), 0,
                                             reinterpret_cast<const std::uint8_t*>(pattern.c_str()),
                                             &length));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(n));
}
BENCHMARK(BM_StarsWorstCase)->RangeMultiplier(4)->Range(1024, 65000)->Complexity();

// Processor time of one run, in milliseconds: the best of several batches, so that other load on
// the machine counts as little as it can.
template <class F>
double MillisecondsPerRun(F run, int batches, int runs) {
    double best = 0;
    for (int b = 0; b < batches; ++b) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < runs; ++i) run();
        const double took = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / runs;
        if (b == 0 || took < best) best = took;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Both timed here, batch by batch in turn, so that both see the same machine.
    SearchSetup setup(kAbsent);
    double decode = 0;
    double pass = 0;
    for (int round = 0; round < 10; ++round) {
        const double d = MillisecondsPerRun(DecodeEveryChunk, 3, 50);
        const double p = MillisecondsPerRun([&] { setup.Pass(); }, 3, 50);
        if (round == 0 || d < decode) decode = d;
        if (round == 0 || p < pass) pass = p;
    }
    std::printf(
        "processor time, best batch: decode every chunk %.3f ms; full pass that finds nothing "
        "%.3f ms; ratio %.2f\n",
        decode, pass, pass / decode);
    return 0;
}
