// The reader's window at work, offscreen at 480 x 640 on the real book, at the device pixel ratio
// the platform gives (QT_SCALE_FACTOR=2 for ratio 2; bench/shell.sh runs both). Every benchmark
// sets its own article and rows before each timed step, so each step does the same work:
// - next article: from article 1 to article 3 (decompress both chunks, lay out both panes, draw
//   them and copy the changed picture to the window);
// - next article at a larger face: the same at 24 and 36 px at device pixel ratio 2 and at 48
//   and 72 px at ratio 1 (the same device pixels at both ratios);
// - page down: the main text of article 24 from row 0, a full page onto a full page;
// - page down by the lower scroll bar: the commentary of article 1, from row 4;
// - whole paint: the window drawn as an expose asks, both panes and the frame.
// A step ends when the window has copied what changed to its screen. CPU time is the process's,
// Qt's worker threads included. Under `valgrind --tool=callgrind --instr-atstart=no` only the
// timed steps are counted, and the count of each benchmark run is dumped under its name and its
// iterations (bench/count_shell_instructions.sh).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "app/app_state.h"
#include "app/commands.h"
#include "app/event_codes.h"
#include "app/navigation.h"
#include "platform/main_window.h"
#include "platform/reader_session.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

ReaderSession* session = nullptr;

// Lets the window copy what changed to the screen: the copy is posted once the drawing is over,
// and the copy then asks for a paint.
void Show() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

AppState& App() {
    return session->App();
}

// The face's size in pixels (0: the platform's default), applied untimed when it changes.
void SetFontSize(std::int32_t pixels) {
    if (App().PaneSettings.fontSize == pixels) return;
    App().PaneSettings.fontSize = pixels;
    ApplySettingsKeepingPlace(App());
}

struct Start {
    std::uint32_t article;
    std::uint16_t topRow;
    std::uint16_t bottomRow;
    std::int32_t fontSize = 0;
};

// Runs the step once per iteration from the start given, which is set up, drawn and shown
// untimed before each step; under callgrind only the steps are counted.
template <typename Step>
void RunSteps(benchmark::State& state, const std::string& name, const Start& start, Step step) {
    for (auto _ : state) {
        state.PauseTiming();
        SetFontSize(start.fontSize);
        if (App().Lesson != start.article)
            GoToLesson(App(), WindowHandle::MainWindow, start.article);
        App().TopPane->topRow = start.topRow;
        App().BottomPane->topRow = start.bottomRow;
        session->Events().OnPaint();
        Show();
        state.ResumeTiming();
        CALLGRIND_START_INSTRUMENTATION;
        step();
        Show();
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    const std::string dump = name + " iterations " + std::to_string(state.iterations());
    CALLGRIND_DUMP_STATS_AT(dump.c_str());
}

void NextArticle(benchmark::State& state, const std::string& name, std::int32_t fontSize) {
    RunSteps(state, name, {1, 0, 0, fontSize},
             [] { session->Events().OnCommand(kCmdNextArticle); });
    if (App().Lesson != 3) state.SkipWithError("next article did not show article 3");
}

void BM_NextArticle(benchmark::State& state) {
    NextArticle(state, "BM_NextArticle", 0);
}
BENCHMARK(BM_NextArticle)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PageDown(benchmark::State& state) {
    std::int32_t pageRows = 0;
    RunSteps(state, "BM_PageDown", {24, 0, 0}, [&] {
        pageRows = App().TopPane->drawnRows;
        session->Events().OnKeyDown(kVkNext);
    });
    // A full page: the page after it starts where the next page's first row was, and is itself
    // full.
    if (App().TopPane->topRow == 0) state.SkipWithError("page down did not move");
    if (App().TopPane->drawnRows < pageRows)
        state.SkipWithError("page down paged onto a page that is not full");
    state.counters["rows_per_page"] = App().TopPane->drawnRows;
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PageDownLowerBar(benchmark::State& state) {
    RunSteps(state, "BM_PageDownLowerBar", {1, 0, 4},
             [] { session->Events().OnVScroll(ScrollBarId::Bottom, kSbPageDown, 0); });
    if (App().BottomPane->topRow <= 4) state.SkipWithError("the lower bar did not page");
}
BENCHMARK(BM_PageDownLowerBar)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_WholePaint(benchmark::State& state) {
    RunSteps(state, "BM_WholePaint", {1, 0, 0}, [] { session->Events().OnPaint(); });
}
BENCHMARK(BM_WholePaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Next article at larger faces: 24 and 36 px at ratio 2, 48 and 72 px at ratio 1, so both ratios
// draw the same device pixel sizes.
void RegisterLargerFaces(double ratio) {
    const std::int32_t sizes[2][2] = {{48, 72}, {24, 36}};
    for (std::int32_t pixels : sizes[ratio >= 2 ? 1 : 0]) {
        const std::string name = "BM_NextArticle/font_px:" + std::to_string(pixels);
        benchmark::RegisterBenchmark(
            name.c_str(),
            [name, pixels](benchmark::State& state) { NextArticle(state, name, pixels); })
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);

    // A store of its own with a Hebrew face chosen, as a returning reader has it.
    QTemporaryDir folder;
    SetCurrentSettingsStore(
        OpenSqliteSettingsStore(folder.filePath(QStringLiteral("settings.sqlite")).toStdString()));
    WriteSettingText(u"FontName", u"David CLM");

    ReaderSession reader(QtWindowServicesOptions{.clientSize = {480, 640}});
    session = &reader;
    return reader.Run([&] {
        MainWindow* window = reader.Services().Window();
        const double ratio = window ? window->Surface().DevicePixelRatio() : 0.0;
        benchmark::AddCustomContext("device_pixel_ratio", std::to_string(ratio));
        RegisterLargerFaces(ratio);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        reader.Events().OnCommand(kCmdExit);
    });
}
