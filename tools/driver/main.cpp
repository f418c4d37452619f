// pelmora-driver: runs the real reader offscreen in this process on a given settings store,
// plays a list of steps on it (commands, keys, taps, scroll-bar requests, resizes), writes a
// picture of the whole window (with any dialog still open drawn over it) and prints the state that
// matters, then closes any open dialog and ends the reader through Exit, which saves the settings
// as a real run does. Message boxes are printed, not shown, and answered as the steps say;
// addresses handed to the browser are printed too.
//
//   pelmora-driver --store FILE [--size WxH] [--png FILE] [--script FILE] [--screen]
//                  [--check-screen] [--reader PATH] [STEP...]
//
// --screen runs the reader on the display (xcb unless QT_QPA_PLATFORM names another platform
// than offscreen) and takes the picture from the display server: what a person sees.
// --check-screen also compares, after every step, the screen with the windows' own image and
// says where they differ (exit code 4). --reader has the driver listen for later starts as the
// reader does, and names the program a "secondstart" step runs.
//
// Without --size the window opens where and as large as the store says it was last closed, as
// the reader's does (480 x 640 on a first run); with it, at that size whatever the store holds.
//
// The steps are described in driver_script.h. Exit code: the reader's, 2 for a usage error,
// 3 when a step cannot be played or the picture cannot be written, 4 when the screen differed.

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/event_codes.h"
#include "driver_message_box.h"
#include "driver_player.h"
#include "driver_script.h"
#include "driver_state.h"
#include "platform/interface_language.h"
#include "platform/modal_dialogs.h"
#include "platform/reader_session.h"
#include "platform/single_instance.h"
#include "screen_check.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

// Event-loop turns the driver lets pass after the last step before it takes the picture.
constexpr int kSettleTurns = 4;
// How long the screen may take to show what the windows drew.
constexpr int kScreenTimeoutMs = 2000;

// Runs f after n turns of the event loop: each turn runs what the one before queued.
void AfterTurns(int n, const std::function<void()>& f) {
    if (n <= 0) {
        f();
        return;
    }
    QTimer::singleShot(0, [n, f] { AfterTurns(n - 1, f); });
}

struct DriverOptions {
    std::string store;
    std::string png;
    std::int32_t width = 480;
    std::int32_t height = 640;
    bool sizeGiven = false;    // --size: the window keeps it, whatever placement is stored
    bool screen = false;       // on the display, the picture from the server
    bool checkScreen = false;  // the screen compared with the windows' image after each step
    std::string reader;        // the later copy a "secondstart" step runs
    std::vector<DriverStep> steps;
};

int Usage(const std::string& problem) {
    std::cerr << "pelmora-driver: " << problem << "\n"
              << "usage: pelmora-driver --store FILE [--size WxH] [--png FILE] [--script FILE] "
                 "[--screen] [--check-screen] [--reader PATH] [STEP...]\n";
    return 2;
}

// Reads the arguments into options; an empty result is success, else the problem.
std::string ReadArguments(int argc, char** argv, DriverOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::string error;
        if (arg == "--store" && hasValue) {
            options->store = argv[++i];
        } else if (arg == "--png" && hasValue) {
            options->png = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], &options->width, &options->height))
                return "cannot read the size \"" + std::string(argv[i]) + "\"";
            options->sizeGiven = true;
        } else if (arg == "--script" && hasValue) {
            std::ifstream in(argv[++i]);
            if (!in) return "cannot open the script " + std::string(argv[i]);
            auto steps = ParseDriverScript(in, &error);
            if (!steps) return error;
            options->steps.insert(options->steps.end(), steps->begin(), steps->end());
        } else if (arg == "--screen") {
            options->screen = true;
        } else if (arg == "--check-screen") {
            options->screen = options->checkScreen = true;
        } else if (arg == "--reader" && hasValue) {
            options->reader = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option " + arg;
        } else {
            auto step = ParseDriverStep(arg, &error);
            if (!step) return error;
            options->steps.push_back(std::move(*step));
        }
    }
    if (options->store.empty()) return "--store is required";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    DriverOptions options;
    const std::string problem = ReadArguments(argc, argv, &options);
    if (!problem.empty()) return Usage(problem);

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (options.screen && (platform.isEmpty() || platform == "offscreen"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The user's language, as the reader takes it from the environment.
    const InterfaceLanguage language;
    // A blinking text cursor would make the screen and the image part every half second.
    if (options.screen) QApplication::setCursorFlashTime(0);

    std::unique_ptr<SingleInstance> instance;
    if (!options.reader.empty()) {
        instance = std::make_unique<SingleInstance>();
        SetSecondCopyProgram(options.reader);
    }

    SetCurrentSettingsStore(OpenSqliteSettingsStore(options.store));
    // Addresses for the browser are printed instead: no browser comes up.
    ReaderSession session(QtWindowServicesOptions{
        .clientSize = {options.width, options.height},
        .singleInstance = instance.get(),
        .openUrl =
            [](const QUrl& url) {
                std::cout << "browser: " << url.toString().toStdString() << "\n";
                return true;
            },
        .keepClientSize = options.sizeGiven});
    if (session.HandOverToRunningCopy()) {
        std::cerr << "pelmora-driver: another copy of the reader is running\n";
        return 3;
    }
    // After the session, which installs the Qt boxes: a modal box would wait for ever offscreen.
    DriverMessageBox boxes(std::cout);

    int failure = 0;
    // Ends the reader as the user would, through Exit, once every dialog has closed: the reader
    // saves its settings and quits.
    std::function<void()> exitWhenDialogsClosed = [&] {
        if (!RunningModalDialogs().empty()) {
            QTimer::singleShot(0, exitWhenDialogsClosed);
            return;
        }
        DriverStep exit;
        exit.code = kCmdExit;
        exit.text = "exit";
        MainWindow* window = session.Services().Window();
        if (window && !PlayDriverStep(session, boxes, exit)) window->close();
    };
    // The steps play inside the first event loop that runs, as a user's input would arrive: the
    // reader's own, or on a first run the font chooser's, which start-up opens before it.
    // Compares the screen with the windows' image once the window system has caught up.
    const auto checkScreen = [&](const std::string& when) {
        if (const auto difference = CompareScreenWithWindows(session, kScreenTimeoutMs)) {
            std::cout << "screen: " << when << ": " << DescribeDifference(*difference) << "\n";
            failure = 4;
        }
    };
    std::function<void()> finish;
    std::function<void(const DriverStep&)> afterStep;
    if (options.checkScreen)
        afterStep = [&](const DriverStep& step) { checkScreen("after \"" + step.text + "\""); };
    PlayDriverSteps(
        session, boxes, options.steps,
        [&](const std::string& error) {
            if (!error.empty()) {
                std::cerr << "pelmora-driver: " << error << "\n";
                failure = 3;
            }
            // A few more turns first: a dialog that has just closed has the window drawn again
            // after what follows its end (a first run's new pane settings, the search's banner two
            // turns after the paint that follows the dialog), and the picture shows that.
            AfterTurns(kSettleTurns, finish);
        },
        afterStep);
    finish = [&] {
        if (options.checkScreen) checkScreen("at the end");
        if (!options.png.empty()) {
            QImage picture;
            if (options.screen) {
                // What the server shows once it has caught up, or after a wait at most.
                const auto difference = CompareScreenWithWindows(session, kScreenTimeoutMs);
                picture = difference ? difference->screen : GrabReaderScreen(session);
            } else {
                picture = GrabReaderWindows(session);
            }
            if (!picture.save(QString::fromStdString(options.png))) {
                std::cerr << "pelmora-driver: cannot write " << options.png << "\n";
                failure = 3;
            }
        }
        PrintReaderState(session, std::cout);
        std::cout.flush();
        CancelOpenDialogs();
        QTimer::singleShot(0, exitWhenDialogsClosed);
    };
    const int exitCode = session.Run();
    return failure != 0 ? failure : exitCode;
}
