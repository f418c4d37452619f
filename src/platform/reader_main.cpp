#include "platform/reader_main.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/interface_language.h"
#include "platform/reader_session.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

// Qt ends the program with an abort when it finds no display; say what to do instead.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    return false;
}

std::vector<std::string> ArgumentsAfterName(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace

int RunReader(int argc, char** argv) {
    // Answered before anything else: no display, settings or running copy is needed for them.
    switch (ReadCommandLine(ArgumentsAfterName(argc, argv)).request) {
        case CommandLineRequest::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case CommandLineRequest::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        default:
            break;
    }
    if (!HasDisplay()) {
        std::fputs(
            "pelmora: there is no display to show the reader on (neither DISPLAY nor "
            "WAYLAND_DISPLAY is set).\n"
            "pelmora: start it on a virtual display instead:  xvfb-run -a pelmora\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // Qt has taken its own options (-platform, -style and the like) out of the list: whatever is
    // left the reader does not know.
    const CommandLine rest = ReadCommandLine(ArgumentsAfterName(argc, argv));
    if (rest.request == CommandLineRequest::Unknown) {
        std::fputs(UnknownArgumentLine(rest.unknown).c_str(), stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("pelmora"));
    QApplication::setDesktopFileName(QStringLiteral("pelmora"));
    // The application's shutdown ends the event loop, after it has saved the settings.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    ReaderSession session(QtWindowServicesOptions{.singleInstance = &instance});
    // Before the settings store is opened: a later copy reads and writes no setting.
    if (session.HandOverToRunningCopy()) return 0;

    // Before any window (a copy that hands over shows none): the texts and the layout direction
    // are taken as windows are made.
    const InterfaceLanguage language;
    SetCurrentSettingsStore(OpenUserSettingsStore());
    // A termination request closes the window like its close button: the settings are saved.
    const TerminationSignals termination([&session] {
        if (MainWindow* window = session.Services().Window()) window->close();
    });
    return session.Run();
}
