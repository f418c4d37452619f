// The reader started as a user starts it, on the settings store named on the command line, ended
// as soon as its main window has painted for the first time. bench/cold_start.sh times it against
// cold_start_bare, a bare Qt window of the same size.

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "platform/main_window.h"
#include "platform/reader_session.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

// Ends the process once the watched window's first paint is done (the queued call runs after the
// paint and its copy to the screen).
class EndAfterFirstPaint : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(
                qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ReaderSession session(QtWindowServicesOptions{});
    SetCurrentSettingsStore(OpenSqliteSettingsStore(argv[1]));
    EndAfterFirstPaint end;
    QTimer::singleShot(20000, [] { std::_Exit(1); });  // no paint: a failed run
    return session.Run([&] {
        if (MainWindow* window = session.Services().Window()) window->installEventFilter(&end);
    });
}
