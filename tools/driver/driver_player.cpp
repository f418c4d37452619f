#include "driver_player.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <iostream>
#include <memory>

#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "driver_message_box.h"
#include "platform/article_print.h"
#include "platform/command_strip.h"
#include "platform/command_strip_items.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/modal_dialogs.h"
#include "platform/qt_event_codes.h"
#include "platform/reader_session.h"

namespace {

// The menu action or, failing that, the tool button that sends the command; a command with
// neither (107, or one the reader does not know) goes to the handler as it is.
void TriggerCommand(ReaderSession& session, CommandStrip* strip, std::uint32_t command) {
    const std::vector<QAction*> actions =
        strip ? strip->ActionsFor(command) : std::vector<QAction*>();
    if (!actions.empty()) return actions.front()->trigger();
    const auto buttons = CommandStripButtons();
    for (std::size_t i = 0; strip && i < buttons.size(); ++i)
        if (buttons[i].command == command) return strip->ToolButtons()[i]->click();
    session.Events().OnCommand(command);
}

bool PressKey(QWidget& window, std::uint32_t virtualKey, std::uint32_t modifiers) {
    const std::optional<int> key = QtKeyForVirtualKey(virtualKey);
    if (!key) return false;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (modifiers & kModShift) held |= Qt::ShiftModifier;
    if (modifiers & kModControl) held |= Qt::ControlModifier;
    if (modifiers & kModAlt) held |= Qt::AltModifier;
    QKeyEvent press(QEvent::KeyPress, *key, held);
    QKeyEvent release(QEvent::KeyRelease, *key, held);
    QApplication::sendEvent(&window, &press);
    QApplication::sendEvent(&window, &release);
    return true;
}

// The menu a menu:N step left open for a picture; only that one is closed by the next step, as
// steps may play inside the event loop of a menu that a tap opened.
QPointer<QWidget> menuLeftOpen;

void CloseMenuLeftOpen() {
    if (menuLeftOpen) menuLeftOpen->close();
    menuLeftOpen = nullptr;
}

int ClosePopups() {
    int closed = 0;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        ++closed;
    }
    return closed;
}

// A left-button press and release on whatever widget lies under the point. A tap on a menu
// title, or on the menu bar's overflow button (which runs the menu's own event loop until it
// closes), opens a popup that nobody would close offscreen: any popup that opens during the tap
// is closed again and reported, so the next step finds the window as before.
void Tap(QWidget& window, QPoint at, std::ostream& out) {
    QWidget* target = window.childAt(at);
    if (!target) target = &window;
    const QPointF local = target->mapFrom(&window, at);
    const QPointF global = window.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    int closed = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&closed] { closed += ClosePopups(); });
    closer.start();
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    closer.stop();
    closed += ClosePopups();
    if (closed > 0)
        out << "popup: tap at " << at.x() << "," << at.y() << " opened a menu, closed again\n";
}

void SendMouse(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), window.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(&window, &event);
}

// A press, a move half way and to the end, and the release, as a hand dragging the mouse would.
void Drag(QWidget& window, QPoint from, QPoint to) {
    SendMouse(window, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A step on the dialog in front.
bool PlayDialogStep(ModalDialog& dialog, const DriverStep& step) {
    QDialog& widget = dialog.Dialog();
    switch (step.kind) {
        case DriverStep::Kind::Key:
            return PressKey(widget, step.code, step.modifiers);
        case DriverStep::Kind::Tap:
            Tap(widget, QPoint(step.x, step.y), std::cout);
            return true;
        case DriverStep::Kind::Scroll:
            return step.dialogBar && dialog.Scroll(step.code, step.x);
        case DriverStep::Kind::Resize:
            widget.resize(step.x, step.y);
            return true;
        case DriverStep::Kind::Ok:
            widget.accept();
            return true;
        case DriverStep::Kind::Cancel:
            widget.reject();
            return true;
        case DriverStep::Kind::DialogStep:
            return dialog.PlayStep(step.dialogStep);
        default:
            return false;
    }
}

std::string secondCopyProgram;
int secondCopiesRunning = 0;

// Starts the later copy without waiting: the running copy must go on answering it. What it
// printed and how it ended are printed when it ends.
bool StartSecondCopy() {
    if (secondCopyProgram.empty()) return false;
    auto* copy = new QProcess(QCoreApplication::instance());  // deleted once it has ended
    copy->setProcessChannelMode(QProcess::MergedChannels);
    ++secondCopiesRunning;
    QObject::connect(copy, &QProcess::finished, copy, [copy](int exitCode) {
        const QByteArray said = copy->readAll().trimmed();
        std::cout << "second start: exit " << exitCode;
        if (!said.isEmpty()) std::cout << ", said: " << said.toStdString();
        std::cout << "\n";
        --secondCopiesRunning;
        copy->deleteLater();
    });
    QObject::connect(copy, &QProcess::errorOccurred, copy, [copy](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        std::cout << "second start: cannot start " << secondCopyProgram << "\n";
        --secondCopiesRunning;
        copy->deleteLater();
    });
    copy->start(QString::fromStdString(secondCopyProgram), QStringList());
    return true;
}

// Runs f once no later copy is running any more.
void WhenSecondCopiesEnded(std::function<void()> f) {
    if (secondCopiesRunning == 0) return f();
    QTimer::singleShot(20, [f = std::move(f)]() mutable { WhenSecondCopiesEnded(std::move(f)); });
}

bool PlayStep(ReaderSession& session, DriverMessageBox& boxes, const DriverStep& step) {
    CloseMenuLeftOpen();
    if (step.kind == DriverStep::Kind::Answer) {
        boxes.QueueAnswer(static_cast<MessageAnswer>(step.code));
        return true;
    }
    if (step.kind == DriverStep::Kind::SecondStart) return StartSecondCopy();
    if (step.kind != DriverStep::Kind::Command)
        if (ModalDialog* dialog = TopModalDialog()) return PlayDialogStep(*dialog, step);
    MainWindow* window = session.Services().Window();
    if (!window) return false;
    switch (step.kind) {
        case DriverStep::Kind::Command:
            TriggerCommand(session, window->Strip(), step.code);
            return true;
        case DriverStep::Kind::Key:
            return PressKey(*window, step.code, step.modifiers);
        case DriverStep::Kind::Tap:
            Tap(*window, QPoint(step.x, step.y), std::cout);
            return true;
        case DriverStep::Kind::Scroll: {
            if (step.dialogBar) return false;
            QScrollBar* bar =
                window->ScrollBars().Bar(step.bottomBar ? ScrollBarId::Bottom : ScrollBarId::Top);
            return bar && TriggerScrollCode(*bar, step.code, step.x);
        }
        case DriverStep::Kind::Resize:
            window->resize(step.x, step.y);
            return true;
        case DriverStep::Kind::Drag:
            Drag(*window, QPoint(step.x, step.y), QPoint(step.x1, step.y1));
            return true;
        case DriverStep::Kind::ShiftTap:
            SendMouse(*window, QEvent::MouseButtonPress, QPoint(step.x, step.y), Qt::LeftButton,
                      Qt::ShiftModifier);
            SendMouse(*window, QEvent::MouseButtonRelease, QPoint(step.x, step.y), Qt::NoButton,
                      Qt::ShiftModifier);
            return true;
        case DriverStep::Kind::Copy: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(window, &press);
            return true;
        }
        case DriverStep::Kind::CopyWithoutPoints:
            window->CopySelectionWithoutPoints();
            return true;
        case DriverStep::Kind::Menu: {
            QMenuBar* bar = window->Strip() ? window->Strip()->MenuBar() : nullptr;
            const QList<QAction*> menus = bar ? bar->actions() : QList<QAction*>();
            if (step.code >= static_cast<std::uint32_t>(menus.size())) return false;
            // Opens the menu as a click on its title would, without waiting for it to close.
            bar->setActiveAction(menus[static_cast<qsizetype>(step.code)]);
            menuLeftOpen = QApplication::activePopupWidget();
            return menuLeftOpen != nullptr;
        }
        case DriverStep::Kind::Pdf:
            return ExportShownArticle(session.App(), QString::fromStdString(step.path));
        case DriverStep::Kind::SelectAll:
            window->SelectAllAt(QPoint(step.x, step.y));
            return true;
        case DriverStep::Kind::MouseBack:
        case DriverStep::Kind::MouseForward: {
            const Qt::MouseButton button =
                step.kind == DriverStep::Kind::MouseBack ? Qt::BackButton : Qt::ForwardButton;
            const QPointF at(window->width() / 2, window->height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), button, button,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), button,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window, &press);
            QApplication::sendEvent(window, &release);
            return true;
        }
        case DriverStep::Kind::Wheel: {
            const QPointF at(step.x, step.y);
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, step.x1),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(window, &wheel);
            return true;
        }
        default:
            // OK, Cancel and a dialog's own steps need an open dialog.
            return false;
    }
}

struct Playback {
    ReaderSession& session;
    DriverMessageBox& boxes;
    std::vector<DriverStep> steps;
    std::function<void(const std::string&)> done;
    std::function<void(const DriverStep&)> afterStep;
    std::size_t next = 0;
    bool finished = false;

    void Finish(const std::string& error) {
        if (finished) return;
        finished = true;
        done(error);
    }
};

void PlayNext(const std::shared_ptr<Playback>& playback) {
    if (playback->finished) return;
    if (playback->next == playback->steps.size()) return playback->Finish({});
    const DriverStep& step = playback->steps[playback->next++];
    // The next step is asked for first: when this one opens a modal dialog, it plays inside the
    // dialog's loop, as a user's next input would reach the dialog.
    QTimer::singleShot(0, [playback, &step] {
        WhenSecondCopiesEnded([playback, &step] {
            if (playback->afterStep && !playback->finished) playback->afterStep(step);
            PlayNext(playback);
        });
    });
    if (!PlayStep(playback->session, playback->boxes, step))
        playback->Finish("cannot play \"" + step.text + "\"");
}

}  // namespace

void SetSecondCopyProgram(std::string path) {
    secondCopyProgram = std::move(path);
}

bool PlayDriverStep(ReaderSession& session, DriverMessageBox& boxes, const DriverStep& step) {
    return PlayStep(session, boxes, step);
}

void PlayDriverSteps(ReaderSession& session, DriverMessageBox& boxes, std::vector<DriverStep> steps,
                     std::function<void(const std::string& error)> done,
                     std::function<void(const DriverStep&)> afterStep) {
    auto playback = std::make_shared<Playback>(
        Playback{session, boxes, std::move(steps), std::move(done), std::move(afterStep)});
    QTimer::singleShot(0, [playback] { PlayNext(playback); });
}

QImage GrabReaderWindows(ReaderSession& session) {
    MainWindow* window = session.Services().Window();
    if (!window) return {};
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (ModalDialog* dialog : RunningModalDialogs()) {
        QDialog& widget = dialog->Dialog();
        if (!widget.isVisible()) continue;
        painter.drawPixmap(widget.mapToGlobal(QPoint(0, 0)) - origin, widget.grab());
    }
    return picture;
}

void CancelOpenDialogs() {
    CloseMenuLeftOpen();
    const std::vector<ModalDialog*> dialogs = RunningModalDialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if ((*it)->Dialog().isVisible()) (*it)->Dialog().reject();
}
