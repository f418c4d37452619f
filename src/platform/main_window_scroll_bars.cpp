#include "platform/main_window_scroll_bars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <cstdlib>
#include <optional>

#include "app/event_codes.h"
#include "platform/qt_event_codes.h"

namespace {

// Qt's bar ignores every click while its range is empty (minimum = maximum): with a text that
// fits, or while Flags keeps the bars from following the panes, its arrows and trough would do
// nothing and never make the pane active. This bar then turns a click on an arrow or the trough
// into the action a bar with a range would take, so the application still gets the request.
class ScrollBarTakingEveryClick : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

    // Sets range and position together. Qt draws the whole bar again for each; moving to
    // another article sets both, while the thumb, which has the style's fixed length, mostly
    // stays where it stood: the bar is drawn again only when what it shows has changed. A bar
    // that fades in and out (a transient style) is left to Qt, which shows it on every change.
    void Show(int minimum, int maximum, int position) {
        const bool transient = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
        settingPosition_ = !transient;
        setRange(minimum, maximum);
        setValue(position);
        settingPosition_ = false;
        if (!transient && (!drawn_ || *drawn_ != CurrentLook())) update();
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (minimum() != maximum() || event->button() != Qt::LeftButton) {
            QScrollBar::mousePressEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QPoint at = event->position().toPoint();
        const QStyle::SubControl control =
            style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at, this);
        SliderAction action = ActionFor(control);
        // Without a range the thumb fills the whole trough: a click on it is a click in the
        // trough on that side of its middle.
        if (control == QStyle::SC_ScrollBarSlider) {
            const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                        QStyle::SC_ScrollBarSlider, this);
            action = at.y() < thumb.center().y() ? SliderPageStepSub : SliderPageStepAdd;
        }
        event->accept();
        if (action != SliderNoAction) triggerAction(action);
    }

    void sliderChange(SliderChange change) override {
        const bool positional = change == SliderRangeChange || change == SliderValueChange;
        if (positional && settingPosition_) return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override {
        // Any change of look since the last paint asked for the whole bar, so what is drawn now
        // is the current look throughout.
        drawn_ = CurrentLook();
        QScrollBar::paintEvent(event);
    }

  private:
    // What range and position change in the bar's picture: where the thumb stands, whether the
    // range is empty (the thumb fills the trough), and whether the position is at either end (a
    // style may grey the arrow there).
    struct Look {
        QRect thumb;
        bool emptyRange = false;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };

    Look CurrentLook() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        this),
                minimum() == maximum(), sliderPosition() <= minimum(),
                sliderPosition() >= maximum()};
    }

    std::optional<Look> drawn_;     // the look of the last paint; none before the first
    bool settingPosition_ = false;  // within Show: range and position draw nothing yet

    static SliderAction ActionFor(QStyle::SubControl control) {
        switch (control) {
            case QStyle::SC_ScrollBarSubLine:
                return SliderSingleStepSub;
            case QStyle::SC_ScrollBarAddLine:
                return SliderSingleStepAdd;
            case QStyle::SC_ScrollBarSubPage:
                return SliderPageStepSub;
            case QStyle::SC_ScrollBarAddPage:
                return SliderPageStepAdd;
            case QStyle::SC_ScrollBarFirst:
                return SliderToMinimum;
            case QStyle::SC_ScrollBarLast:
                return SliderToMaximum;
            default:
                return SliderNoAction;
        }
    }
};

}  // namespace

MainWindowScrollBars::MainWindowScrollBars(QWidget* window, MainWindowEvents& events)
    : window_(window), events_(events) {}

int MainWindowScrollBars::Width(const QWidget* window) {
    return window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
}

MainWindowScrollBars::Slot* MainWindowScrollBars::Find(ScrollBarId id) {
    switch (id) {
        case ScrollBarId::Top:
            return &slots_[0];
        case ScrollBarId::Bottom:
            return &slots_[1];
        case ScrollBarId::None:
            break;
    }
    return nullptr;
}

const MainWindowScrollBars::Slot* MainWindowScrollBars::Find(ScrollBarId id) const {
    return const_cast<MainWindowScrollBars*>(this)->Find(id);
}

QScrollBar* MainWindowScrollBars::Bar(ScrollBarId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->bar.data() : nullptr;
}

bool MainWindowScrollBars::Create(ScrollBarId id, int x, int y) {
    Slot* slot = Find(id);
    if (!slot || slot->bar) return false;
    auto* bar = new ScrollBarTakingEveryClick(Qt::Vertical, window_);  // owned by the window
    bar->setObjectName(id == ScrollBarId::Top ? QStringLiteral("TopScrollBar")
                                              : QStringLiteral("BottomScrollBar"));
    bar->setAccessibleName(id == ScrollBarId::Top
                               ? QCoreApplication::translate("MainWindow", "Main text position")
                               : QCoreApplication::translate("MainWindow", "Commentary position"));
    bar->setFocusPolicy(Qt::NoFocus);
    // The bar covers its area with opaque pixels in any style (the window's colour behind a
    // style's translucent parts). Qt then knows the window's picture beneath never shows, and a
    // change to the panes that spans the bar's column (the red line between them does) leaves
    // the bar alone instead of drawing it again.
    bar->setAutoFillBackground(true);
    // No page size: the thumb has the style's smallest length, and a click in the trough only
    // asks for a page; the application decides how far that is.
    bar->setRange(0, 0);
    bar->setPageStep(0);
    bar->setSingleStep(1);
    bar->setGeometry(x, y, Width(window_), bar->sizeHint().height());
    bar->installEventFilter(this);
    connect(bar, &QScrollBar::actionTriggered, this,
            [this, id](int action) { Action(id, action); });
    connect(bar, &QScrollBar::sliderReleased, this, [this, id] { Released(id); });
    bar->show();
    slot->bar = bar;
    slot->shown = {};
    return true;
}

void MainWindowScrollBars::SetInfo(ScrollBarId id, const ScrollBarInfo& info) {
    Slot* slot = Find(id);
    if (!slot || !slot->bar) return;
    slot->shown = info;
    QScrollBar& bar = *slot->bar;
    // A bar that already shows this range and position is left alone, not drawn again.
    if (bar.minimum() == info.minimum && bar.maximum() == info.maximum &&
        bar.value() == info.position)
        return;
    // Every bar here is made by Create.
    static_cast<ScrollBarTakingEveryClick&>(bar).Show(info.minimum, info.maximum, info.position);
}

void MainWindowScrollBars::Move(ScrollBarId id, int x, int y, int width, int height) {
    if (QScrollBar* bar = Bar(id)) bar->setGeometry(x, y, width, height);
}

void MainWindowScrollBars::Action(ScrollBarId id, int action) {
    Slot* slot = Find(id);
    const bool thumbHeld = slot->bar->isSliderDown();
    const std::optional<std::uint32_t> code = ScrollCodeFor(action, thumbHeld);
    if (!code) return;
    const auto position = static_cast<std::int16_t>(slot->bar->sliderPosition());
    QPointer<QScrollBar> bar = slot->bar;
    events_.OnVScroll(id, *code, position);
    // Qt has moved the thumb by its own steps; show the position the application set instead.
    // A held thumb follows the pointer until it is let go.
    if (bar && !(action == QAbstractSlider::SliderMove && thumbHeld))
        bar->setSliderPosition(slot->shown.position);
}

void MainWindowScrollBars::Released(ScrollBarId id) {
    Slot* slot = Find(id);
    QPointer<QScrollBar> bar = slot->bar;
    events_.OnVScroll(id, kSbThumbPosition, static_cast<std::int16_t>(bar->sliderPosition()));
    if (bar) events_.OnVScroll(id, kSbEndScroll, 0);
    if (bar) bar->setValue(slot->shown.position);
}

ScrollBarId MainWindowScrollBars::BarBeside(int y) const {
    const QScrollBar* lower = Bar(ScrollBarId::Bottom);
    if (lower && y >= lower->y()) return ScrollBarId::Bottom;
    return Bar(ScrollBarId::Top) ? ScrollBarId::Top : ScrollBarId::None;
}

void MainWindowScrollBars::Wheel(ScrollBarId id, int angleDelta) {
    if (!Bar(id)) return;
    const int notches = TakeWheelNotches(wheel_, angleDelta);
    // Turning the wheel away from the user scrolls up, towards the start of the text.
    const std::uint32_t code = notches > 0 ? kSbLineUp : kSbLineDown;
    const int rows = std::abs(notches) * QApplication::wheelScrollLines();
    for (int i = 0; i < rows && Bar(id); ++i) events_.OnVScroll(id, code, 0);
}

bool MainWindowScrollBars::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    for (ScrollBarId id : {ScrollBarId::Top, ScrollBarId::Bottom}) {
        if (watched != Bar(id)) continue;
        // With Ctrl held the wheel zooms wherever it is turned: the window does that.
        if (wheel->modifiers() & Qt::ControlModifier)
            QCoreApplication::sendEvent(window_, wheel);
        else
            Wheel(id, wheel->angleDelta().y());
        return true;
    }
    return false;
}
