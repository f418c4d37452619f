#include "platform/single_instance_answer.h"

#include <QApplication>

#include "platform/single_instance_log.h"

SecondStartAnswer AnswerSecondStart(QWidget* mainWindow, const std::function<void()>& openIndex) {
    const QWidget* active = QApplication::activeWindow();
    if (active && active == mainWindow) {
        qCInfo(lcSingleInstance, "main window in front: opening the index");
        openIndex();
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
