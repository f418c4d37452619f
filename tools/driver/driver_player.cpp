#include "driver_player.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include "app/event_codes.h"
#include "platform/command_strip.h"
#include "platform/command_strip_items.h"
#include "platform/main_window_scroll_bars.h"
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

bool PressKey(QWidget& window, std::uint32_t virtualKey) {
    const std::optional<int> key = QtKeyForVirtualKey(virtualKey);
    if (!key) return false;
    QKeyEvent press(QEvent::KeyPress, *key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, *key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QApplication::sendEvent(&window, &release);
    return true;
}

// A left-button press and release on whatever widget lies under the point.
void Tap(QWidget& window, QPoint at) {
    QWidget* target = window.childAt(at);
    if (!target) target = &window;
    const QPointF local = target->mapFrom(&window, at);
    const QPointF global = window.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

bool Scroll(QScrollBar& bar, std::uint32_t code, int position) {
    switch (code) {
        case kSbLineUp:
            bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case kSbLineDown:
            bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case kSbPageUp:
            bar.triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case kSbPageDown:
            bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        case kSbTop:
            bar.triggerAction(QAbstractSlider::SliderToMinimum);
            return true;
        case kSbBottom:
            bar.triggerAction(QAbstractSlider::SliderToMaximum);
            return true;
        case kSbThumbPosition:
            // A thumb moved without being held, as from the keyboard: a final position.
            bar.setSliderPosition(position);
            return true;
        case kSbThumbTrack:
            // Held, dragged (the bar reports tracking), and let go (the final position).
            bar.setSliderDown(true);
            bar.setSliderPosition(position);
            bar.setSliderDown(false);
            return true;
        default:
            return false;
    }
}

bool PlayStep(ReaderSession& session, const DriverStep& step) {
    MainWindow* window = session.Services().Window();
    if (!window) return false;
    switch (step.kind) {
        case DriverStep::Kind::Command:
            TriggerCommand(session, window->Strip(), step.code);
            return true;
        case DriverStep::Kind::Key:
            return PressKey(*window, step.code);
        case DriverStep::Kind::Tap:
            Tap(*window, QPoint(step.x, step.y));
            return true;
        case DriverStep::Kind::Scroll: {
            QScrollBar* bar =
                window->ScrollBars().Bar(step.bottomBar ? ScrollBarId::Bottom : ScrollBarId::Top);
            return bar && Scroll(*bar, step.code, step.x);
        }
        case DriverStep::Kind::Resize:
            window->resize(step.x, step.y);
            return true;
    }
    return false;
}

}  // namespace

bool PlayDriverSteps(ReaderSession& session, const std::vector<DriverStep>& steps,
                     std::string* error) {
    for (const DriverStep& step : steps) {
        if (!PlayStep(session, step)) {
            *error = "cannot play \"" + step.text + "\"";
            return false;
        }
        // Let the window settle (deferred repaints, layouts) before the next step.
        QApplication::processEvents();
    }
    return true;
}
