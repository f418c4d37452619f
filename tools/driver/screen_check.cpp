#include "screen_check.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "driver_player.h"
#include "platform/main_window.h"
#include "platform/reader_session.h"

namespace {

// Lets the event loop (the innermost one running) handle what is pending for ms milliseconds:
// posted updates, the window system's answers, timers.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<ScreenDifference> Compare(QImage screen, QImage own) {
    screen = screen.convertToFormat(QImage::Format_RGB32);
    own = own.convertToFormat(QImage::Format_RGB32);
    ScreenDifference difference;
    if (screen.size() != own.size()) {
        difference.pixels = static_cast<long long>(std::max(screen.width(), own.width())) *
                            std::max(screen.height(), own.height());
    } else {
        for (int y = 0; y < screen.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(own.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x) {
                if (qRed(a[x]) == qRed(b[x]) && qGreen(a[x]) == qGreen(b[x]) &&
                    qBlue(a[x]) == qBlue(b[x]))
                    continue;
                if (difference.pixels++ == 0) difference.first = QPoint(x, y);
            }
        }
    }
    if (difference.pixels == 0) return std::nullopt;
    difference.screen = std::move(screen);
    difference.own = std::move(own);
    return difference;
}

}  // namespace

namespace {

// Where the picture's top rows stand in the screenshot, if they do anywhere.
std::optional<QPoint> Find(const QImage& screenshot, const QImage& picture, int rows) {
    rows = std::min(rows, picture.height());
    for (int y = 0; y + picture.height() <= screenshot.height(); ++y) {
        for (int x = 0; x + picture.width() <= screenshot.width(); ++x) {
            bool same = true;
            for (int row = 0; same && row < rows; ++row) {
                const auto* a =
                    reinterpret_cast<const QRgb*>(screenshot.constScanLine(y + row)) + x;
                const auto* b = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
                same = std::equal(b, b + picture.width(), a, [](QRgb p, QRgb q) {
                    return (p & 0xFFFFFFu) == (q & 0xFFFFFFu);
                });
            }
            if (same) return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// Wayland lets no client read the screen: the compositor's screenshooter (weston's, which it
// serves when started with --debug) writes the whole output to a PNG in the folder it runs in.
// The client area is found there by the window's top rows, its command strip.
QImage GrabWaylandScreen(ReaderSession& session) {
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    // The compositor answers only while this client goes on handling its own events.
    for (QDeadlineTimer deadline(5000); !shooter.waitForFinished(10) && !deadline.hasExpired();)
        QCoreApplication::processEvents();
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    if (shots.isEmpty()) return {};
    const QImage screenshot =
        QImage(folder.filePath(shots.front())).convertToFormat(QImage::Format_RGB32);
    const QImage own = GrabReaderWindows(session).convertToFormat(QImage::Format_RGB32);
    const std::optional<QPoint> at = Find(screenshot, own, 4);
    return at ? screenshot.copy(QRect(*at, own.size())) : QImage();
}

}  // namespace

QImage GrabReaderScreen(ReaderSession& session) {
    if (QGuiApplication::platformName() == QStringLiteral("wayland"))
        return GrabWaylandScreen(session);
    MainWindow* window = session.Services().Window();
    if (!window || !window->screen()) return {};
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    // The root window's pixels where the client area lies: what a person sees there, dialogs over
    // it included. Logical coordinates; the picture comes at the screen's device pixels.
    return window->screen()
        ->grabWindow(0, at.x() - window->screen()->geometry().x(),
                     at.y() - window->screen()->geometry().y(), window->width(), window->height())
        .toImage();
}

std::optional<ScreenDifference> CompareScreenWithWindows(ReaderSession& session, int timeoutMs) {
    std::optional<ScreenDifference> difference;
    for (QDeadlineTimer deadline(timeoutMs);;) {
        RunEventsFor(20);
        difference = Compare(GrabReaderScreen(session), GrabReaderWindows(session));
        if (!difference || deadline.hasExpired()) return difference;
    }
}

std::string DescribeDifference(const ScreenDifference& difference) {
    if (difference.screen.isNull()) return "the window is not to be found on the screen";
    if (difference.screen.size() != difference.own.size()) {
        return "the screen shows " + std::to_string(difference.screen.width()) + "x" +
               std::to_string(difference.screen.height()) + " device pixels, the window's image " +
               std::to_string(difference.own.width()) + "x" +
               std::to_string(difference.own.height());
    }
    const QPoint p = difference.first;
    const QRgb screen = difference.screen.pixel(p);
    const QRgb own = difference.own.pixel(p);
    char colours[64];
    std::snprintf(colours, sizeof colours, "#%06x on screen, #%06x in the image",
                  screen & 0xFFFFFFu, own & 0xFFFFFFu);
    return std::to_string(difference.pixels) + " device pixels differ, the first at " +
           std::to_string(p.x()) + "," + std::to_string(p.y()) + " (" + colours + ")";
}
