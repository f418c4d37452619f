// Line layout of the book's largest article chunk at a narrow and a wide pane, and painting one
// full page of it, on the fixed-metrics test surface and on the Qt surface. Allocations per
// layout are read from the core allocation counter, which every working buffer passes through.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "content/chunk.h"
#include "core/memory.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/test_surface.h"

#ifdef BENCH_LAYOUT_QT
#include <QGuiApplication>

#include "platform/qt_draw_surface.h"
#endif

namespace {

// Only the height is fixed; the width comes from each benchmark's argument, 240 or 800.
constexpr std::int32_t kPaneHeight = 320;

std::size_t TextLength(const RawResource& r) {
    return std::size_t{r.data[8]} << 8 | r.data[9];
}

// Returns the article chunk, numbered 1 to 48, with the greatest header length. The strict
// comparison keeps the first of equal lengths. If no resource falls in that range it returns 0.
int LargestArticleChunk() {
    int largest = 0;
    std::size_t largestLength = 0;
    for (std::size_t k = 0; k < kProgramResources.count; ++k) {
        const RawResource& r = kProgramResources.entries[k];
        const int chunk = r.id - kResourceIdBase;
        if (chunk < 1 || chunk > 48) continue;  // the index is no article
        if (TextLength(r) > largestLength) {
            largest = chunk;
            largestLength = TextLength(r);
        }
    }
    return largest;
}

// A pane holding the largest chunk, laid out once so its fonts and line table exist.
struct LaidOutPane {
    DisplayContext display;
    PaneHandle pane;
    std::size_t textLength = 0;
};

// The pane is built once per benchmark, outside the timed loop. On any failure it calls
// SkipWithError and returns nullptr, and the caller then returns without entering the loop. The
// result is allocated on the heap so that the display address handed to CreatePane stays the same
// when the result is returned.
std::unique_ptr<LaidOutPane> MakePane(DrawSurface& surface, std::int32_t width,
                                      benchmark::State& state) {
    auto laidOut = std::make_unique<LaidOutPane>();
    const int chunk = LargestArticleChunk();
    const RawResource* resource =
        FindRawResource(kProgramResources, std::uint16_t(chunk + kResourceIdBase));
    if (!resource) {
        state.SkipWithError("no article chunk");
        return nullptr;
    }
    laidOut->textLength = TextLength(*resource);
    PaneSettings settings{};
    const char16_t face[] = u"Ezra SIL";
    // Copying up to std::end of the literal includes its terminating NUL.
    std::copy(std::begin(face), std::end(face), settings.faceName);
    settings.fontSize = 18;
    settings.FontAsciiBase = 1488;
    const Rect rect{0, 0, width, kPaneHeight};
    laidOut->pane = CreatePane(&surface, &laidOut->display, &rect, settings, 100);
    ChunkText text = LoadChunk(chunk, nullptr);
    if (!laidOut->pane || !text ||
        LayoutPane(laidOut->pane.get(), std::move(text), laidOut->textLength) != kLayoutOk) {
        state.SkipWithError("the chunk did not lay out");
        return nullptr;
    }
    // The counters are set here, so a run reports which chunk it used and how many lines it has.
    state.counters["chunk"] = chunk;
    state.counters["lines"] = laidOut->pane->lineCount;
    return laidOut;
}

void RunLayout(benchmark::State& state, DrawSurface& surface) {
    auto laidOut = MakePane(surface, std::int32_t(state.range(0)), state);
    if (!laidOut) return;
    InjectAllocationFailure(0);  // resets the allocation counter
    for (auto _ : state) {
        const int result = LayoutPane(laidOut->pane.get());
        benchmark::DoNotOptimize(result);
    }
    // Allocations since the counter's reset, divided by iterations: for example, 3000 over 1000
    // iterations gives 3. The max with 1 avoids dividing by zero when no iteration ran.
    state.counters["allocs_per_layout"] =
        double(AllocationCount()) / double(std::max<std::int64_t>(state.iterations(), 1));
    // The bytes come from the header length times iterations, the same measure bench_decompress
    // uses.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(laidOut->textLength));
}

// afterPaint runs inside the timed loop, so its cost counts toward each paint.
void RunPaint(benchmark::State& state, DrawSurface& surface,
              const std::function<void()>& afterPaint) {
    auto laidOut = MakePane(surface, std::int32_t(state.range(0)), state);
    if (!laidOut) return;
    InjectAllocationFailure(0);
    for (auto _ : state) {
        const int result = PaintPane(laidOut->pane.get(), true);
        benchmark::DoNotOptimize(result);
        if (afterPaint) afterPaint();
    }
    // drawnRows is read after the last paint, so it gives the rows of one full page at this width.
    state.counters["rows_per_page"] = laidOut->pane->drawnRows;
    state.counters["allocs_per_paint"] =
        double(AllocationCount()) / double(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_LayoutLargestChunk_TestSurface(benchmark::State& state) {
    TestSurface surface;
    RunLayout(state, surface);
}
// Each Arg is the pane width in pixels.
BENCHMARK(BM_LayoutLargestChunk_TestSurface)->Arg(240)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_PaintPage_TestSurface(benchmark::State& state) {
    TestSurface surface;
    // The test surface records every call; forget them so the record does not grow.
    RunPaint(state, surface, [&surface] { surface.ClearCalls(); });
}
BENCHMARK(BM_PaintPage_TestSurface)->Arg(240)->Arg(800)->Unit(benchmark::kMicrosecond);

#ifdef BENCH_LAYOUT_QT
void BM_LayoutLargestChunk_QtSurface(benchmark::State& state) {
    // The Qt surface matches the pane's width and height.
    QtDrawSurface surface(std::int32_t(state.range(0)), kPaneHeight, 96);
    RunLayout(state, surface);
}
// MeasureProcessCPUTime counts the CPU time of every thread in the process, not only the calling
// one.
BENCHMARK(BM_LayoutLargestChunk_QtSurface)
    ->Arg(240)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

void BM_PaintPage_QtSurface(benchmark::State& state) {
    QtDrawSurface surface(std::int32_t(state.range(0)), kPaneHeight, 96);
    RunPaint(state, surface, nullptr);
}
BENCHMARK(BM_PaintPage_QtSurface)
    ->Arg(240)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
#endif

}  // namespace

// The QGuiApplication exists only when the Qt benchmarks are built. It is made before any
// benchmark runs, so the Qt surfaces built inside them find one. The offscreen platform is used
// unless the environment names another.
int main(int argc, char** argv) {
#ifdef BENCH_LAYOUT_QT
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    // Any argument the benchmark library does not recognise ends the run with status 1 before
    // anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
