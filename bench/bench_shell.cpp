// The reader's window at work, offscreen at 480 x 640 on the real book: the next article
// (decompress both chunks, lay out both panes, paint them and copy the picture to the window),
// and one page down in the upper pane.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/event_codes.h"
#include "platform/reader_session.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

ReaderSession* session = nullptr;

void BM_NextArticle(benchmark::State& state) {
    for (auto _ : state) {
        session->Events().OnCommand(kCmdNextArticle);
        QApplication::processEvents();  // the repaint of the window from its image
    }
}
BENCHMARK(BM_NextArticle)->Unit(benchmark::kMicrosecond);

void BM_PageDown(benchmark::State& state) {
    const TextPane* top = session->App().TopPane.get();
    for (auto _ : state) {
        if (top->topRow >= top->maxTopRow) {
            // At the end a page moves nothing: start the article again, untimed.
            state.PauseTiming();
            session->Events().OnVScroll(ScrollBarId::Top, kSbTop, 0);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        session->Events().OnKeyDown(kVkNext);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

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
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        reader.Events().OnCommand(kCmdExit);
    });
}
