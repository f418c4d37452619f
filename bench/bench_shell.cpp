// The reader's window at work, offscreen at 480 x 640 on the real book, at the device pixel ratio
// the platform gives (QT_SCALE_FACTOR=2 for ratio 2; bench/shell.sh runs both). Every benchmark
// sets its own article and rows before each timed step, so each step does the same work:
// - next article: from article 1 to article 3 (decompress both chunks, lay out both panes, draw
//   them and copy the changed picture to the window);
// - page down: the pointed main text of article 1, from row 10;
// - page down by the lower scroll bar: the commentary of article 1, from row 4;
// - whole paint: the window drawn as an expose asks, both panes and the frame.
// A step ends when the window has copied what changed to its screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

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

// Untimed: article n at the given rows, drawn and shown.
void Prepare(benchmark::State& state, std::uint32_t article, std::uint16_t topRow,
             std::uint16_t bottomRow) {
    state.PauseTiming();
    if (App().Lesson != article) GoToLesson(App(), WindowHandle::MainWindow, article);
    App().TopPane->topRow = topRow;
    App().BottomPane->topRow = bottomRow;
    session->Events().OnPaint();
    Show();
    state.ResumeTiming();
}

void BM_NextArticle(benchmark::State& state) {
    for (auto _ : state) {
        Prepare(state, 1, 0, 0);
        session->Events().OnCommand(kCmdNextArticle);
        Show();
    }
    if (App().Lesson != 3) state.SkipWithError("next article did not show article 3");
}
BENCHMARK(BM_NextArticle)->Unit(benchmark::kMicrosecond);

void BM_PageDown(benchmark::State& state) {
    for (auto _ : state) {
        Prepare(state, 1, 10, 0);
        session->Events().OnKeyDown(kVkNext);
        Show();
    }
    if (App().TopPane->topRow <= 10) state.SkipWithError("page down did not move");
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

void BM_PageDownLowerBar(benchmark::State& state) {
    for (auto _ : state) {
        Prepare(state, 1, 0, 4);
        session->Events().OnVScroll(ScrollBarId::Bottom, kSbPageDown, 0);
        Show();
    }
    if (App().BottomPane->topRow <= 4) state.SkipWithError("the lower bar did not page");
}
BENCHMARK(BM_PageDownLowerBar)->Unit(benchmark::kMicrosecond);

void BM_WholePaint(benchmark::State& state) {
    for (auto _ : state) {
        Prepare(state, 1, 0, 0);
        session->Events().OnPaint();
        Show();
    }
}
BENCHMARK(BM_WholePaint)->Unit(benchmark::kMicrosecond);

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
        benchmark::AddCustomContext(
            "device_pixel_ratio",
            std::to_string(window ? window->Surface().DevicePixelRatio() : 0.0));
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        reader.Events().OnCommand(kCmdExit);
    });
}
