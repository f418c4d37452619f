// Opening the index dialog on the real book at 480 x 640 on the Qt surface: loading the index
// chunk, putting three bookmarks ahead of it, laying the list out and painting its first page
// with the boxes. The goal is under 2 ms. A second run counts making the dialog's backing image
// too.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>

#include "app/app_state.h"
#include "index/index_boxes.h"
#include "index/index_load.h"
#include "index/index_paint.h"
#include "platform/qt_draw_surface.h"

namespace {

constexpr std::int32_t kWidth = 480;
constexpr std::int32_t kHeight = 640;

struct Reader {
    AppState app;
    PaneSettings settings{};
    Rect rect{0, 0, kWidth, kHeight};

    Reader() {
        const char16_t face[] = u"Ezra SIL";
        std::copy(std::begin(face), std::end(face), settings.faceName);
        settings.FontAsciiBase = 1488;
        app.PaneSettings = settings;
        app.Display.options = {1488, false};
        LoadIndexBitmaps(app);
        const std::uint16_t lessons[] = {5, 1, 47, 0};
        app.BookmarkList = TryAllocateArray<std::uint16_t>(4);
        std::copy(std::begin(lessons), std::end(lessons), app.BookmarkList.get());
        app.BookmarkCount = 3;
    }

    // Returns the lines drawn.
    int Open(DrawSurface& surface) {
        IndexListHandle list = LoadIndex(app, &surface, &rect, settings, 23);
        if (!list || PaintIndexList(list.get(), true) != 0) return -1;
        return list->drawnCount;
    }
};

void BM_OpenIndex_QtSurface(benchmark::State& state) {
    Reader reader;
    QtDrawSurface surface(kWidth, kHeight, 96);
    int drawn = 0;
    for (auto _ : state) {
        drawn = reader.Open(surface);
        benchmark::DoNotOptimize(drawn);
    }
    if (drawn <= 0) state.SkipWithError("the index did not open");
    state.counters["lines_drawn"] = drawn;
}
BENCHMARK(BM_OpenIndex_QtSurface)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_OpenIndexWithNewImage_QtSurface(benchmark::State& state) {
    Reader reader;
    int drawn = 0;
    for (auto _ : state) {
        QtDrawSurface surface(kWidth, kHeight, 96);
        drawn = reader.Open(surface);
        benchmark::DoNotOptimize(drawn);
    }
    if (drawn <= 0) state.SkipWithError("the index did not open");
    state.counters["lines_drawn"] = drawn;
}
BENCHMARK(BM_OpenIndexWithNewImage_QtSurface)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
