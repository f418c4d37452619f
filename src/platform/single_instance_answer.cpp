#include "platform/single_instance_answer.h"

#include <QApplication>
#include <QTimer>

#include "platform/single_instance_log.h"

namespace {

// The main window is in front, and no dialog of the program is open: a modal dialog counts from
// the moment it is shown, before the window system has made it the active window.
bool MainWindowInFront(const QWidget* mainWindow) {
    return mainWindow && QApplication::activeWindow() == mainWindow &&
           !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

}  // namespace

SecondStartAnswer AnswerSecondStart(QWidget* mainWindow, const std::function<void()>& openIndex) {
    const QWidget* active = QApplication::activeWindow();
    if (MainWindowInFront(mainWindow)) {
        qCInfo(lcSingleInstance, "main window in front: opening the index");
        // Once the later copy has had its answer: it must not wait on a person. The window must
        // still be in front then, since starts answered together would each open an index.
        QTimer::singleShot(0, mainWindow, [mainWindow, openIndex] {
            if (MainWindowInFront(mainWindow))
                openIndex();
            else
                qCInfo(lcSingleInstance, "the index is open already");
        });
        return SecondStartAnswer::OpenedIndex;
    }
    // The active window belongs to this program, so it is one of its dialogs or message boxes. A
    // dialog that is open while another program is in front does not count: then the program
    // is brought forward, dialog and all.
    if (active) {
        qCInfo(lcSingleInstance, "a dialog is in front: nothing to do");
        return SecondStartAnswer::LeftDialog;
    }
    qCInfo(lcSingleInstance, "raising the main window");
    if (mainWindow) {
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
        mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    return SecondStartAnswer::Raised;
}
