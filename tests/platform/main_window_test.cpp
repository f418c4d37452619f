// The main window on the offscreen platform: its backing image, and the events it hands on in the
// handheld's numbers.
#include "platform/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <climits>
#include <optional>

#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/program_icon.h"
#include "platform/qt_event_codes.h"
#include "recording_window_events.h"

namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    RecordingWindowEvents events;
    MainWindow window{events, QSize(320, 240)};

    void Press(int qtKey) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
    }

    void Click(QPoint at, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), window.mapToGlobal(QPointF(at)),
                          button, button, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at),
                            window.mapToGlobal(QPointF(at)), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
    }
};

TEST_F(MainWindowTest, TitleAndClientSizeAsAsked) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvane (Orlimet)"));
    EXPECT_EQ(window.size(), QSize(320, 240));
    EXPECT_EQ(window.Surface().Image().size(), QSize(320, 240));
}

// The window's icon is built in as a pixel table; it must be the picture installed for the desktop
// (a drawing changed and only one of the two written again shows here).
TEST_F(MainWindowTest, IconIsTheInstalledPictureWithoutDecodingAFile) {
    QImage installed(QStringLiteral(PELMORA_SOURCE_DIR "/src/platform/resources/pelmora.png"));
    ASSERT_FALSE(installed.isNull());
    installed = installed.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(ProgramIconImage(), installed);
    const QImage shown = window.windowIcon()
                             .pixmap(QSize(48, 48), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, installed);
}

TEST_F(MainWindowTest, ShowingAndResizingLayOutThenPaintIntoTheImage) {
    window.show();
    window.resize(300, 200);
    QApplication::processEvents();
    ASSERT_GE(events.log.size(), 4u);
    EXPECT_EQ(events.log[0], "size 320x240");
    EXPECT_EQ(events.log[1], "paint");
    EXPECT_EQ(events.log[2], "size 300x200");
    EXPECT_EQ(events.log[3], "paint");
    EXPECT_EQ(window.Surface().Image().size(), QSize(300, 200));
}

// What the platform shows of the window: its backing store, not a fresh paint of the widget,
// which would show the surface's picture whether or not the window ever asked for a copy.
QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Lets the event loop run until the screen shows the colour at the point, a second at most.
QColor ScreenColourSettled(QWidget& window, QPoint at, QColor wanted) {
    QColor seen;
    for (QDeadlineTimer deadline(1000); !deadline.hasExpired(); QTest::qWait(5)) {
        seen = OnScreen(window).pixelColor(at);
        if (seen == wanted) break;
    }
    return seen;
}

TEST_F(MainWindowTest, ScreenShowsEveryChangeDrawnOnTheSurfaceOutsidePaintEvents) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtDrawSurface& surface = window.Surface();
    // Each drawing comes after the one before has reached the screen: every one must be the
    // first change after a copy and ask for the next.
    const struct {
        Rect rect;
        Colour colour;
    } drawings[] = {{{10, 20, 50, 60}, RGB(255, 0, 0)},
                    {{10, 20, 50, 60}, RGB(0, 0, 255)},
                    {{200, 100, 260, 180}, RGB(0, 128, 0)}};
    for (const auto& drawing : drawings) {
        const BrushHandle brush = surface.CreateSolidBrush(drawing.colour);
        surface.FillRect(drawing.rect, brush);
        surface.DeleteObject(brush);
        const QColor wanted(GetRValue(drawing.colour), GetGValue(drawing.colour),
                            GetBValue(drawing.colour));
        const QPoint inside(drawing.rect.left, drawing.rect.top);
        EXPECT_EQ(ScreenColourSettled(window, inside, wanted), wanted);
        const QImage shown = OnScreen(window);
        EXPECT_EQ(shown.pixelColor(drawing.rect.right - 1, drawing.rect.bottom - 1), wanted);
        EXPECT_EQ(shown, window.grab().toImage()) << "the screen differs from the window's image";
    }
}

TEST_F(MainWindowTest, KeysArriveAsVirtualKeyCodes) {
    const struct {
        int qtKey;
        std::uint32_t virtualKey;
    } cases[] = {
        {Qt::Key_PageUp, kVkPrior},  {Qt::Key_PageDown, kVkNext}, {Qt::Key_Up, kVkUp},
        {Qt::Key_Down, kVkDown},     {Qt::Key_Left, kVkLeft},     {Qt::Key_Right, kVkRight},
        {Qt::Key_Return, kVkReturn}, {Qt::Key_Enter, kVkReturn},  {Qt::Key_A, 0x41},
    };
    for (const auto& c : cases) Press(c.qtKey);
    ASSERT_EQ(events.keys.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(events.keys[i], cases[i].virtualKey) << "case " << i;
}

TEST_F(MainWindowTest, EveryVirtualKeyWithAQtKeyComesBackAsItself) {
    std::vector<std::uint32_t> sent;
    for (std::uint32_t vk = 1; vk <= 0xFF; ++vk) {
        // Desktop keys (Space, Home, End, F1, F3) do their own work; see the table below.
        if (FindDesktopKey(vk, 0)) continue;
        if (std::optional<int> key = QtKeyForVirtualKey(vk)) {
            Press(*key);
            sent.push_back(vk);
        }
    }
    EXPECT_GE(sent.size(), 7u + 26u + 10u);  // the reader's keys, letters and digits at least
    EXPECT_EQ(events.keys, sent);
}

TEST_F(MainWindowTest, DesktopKeysSendTheirCommandKeyOrScroll) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        std::string expected;  // what the application receives
    };
    const Case cases[] = {
        {Qt::Key_Home, Qt::NoModifier, "home"},
        {Qt::Key_End, Qt::NoModifier, "end"},
        {Qt::Key_Space, Qt::NoModifier, "key 34"},          // Page Down
        {Qt::Key_Space, Qt::ShiftModifier, "key 33"},       // Page Up
        {Qt::Key_F, Qt::ControlModifier, "command 116"},    // Search
        {Qt::Key_F3, Qt::NoModifier, "command 117"},        // Search Again
        {Qt::Key_G, Qt::ControlModifier, "command 117"},    // Search Again
        {Qt::Key_D, Qt::ControlModifier, "command 123"},    // Bookmark
        {Qt::Key_Q, Qt::ControlModifier, "command 40005"},  // Exit
        {Qt::Key_P, Qt::ControlModifier, "command 40021"},  // Print
        {Qt::Key_F1, Qt::NoModifier, "help"},               // the About box
        // Points, Night
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "command 140"},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, "command 141"},
        // Zoom: "+" comes with or without Shift, as the keyboard layout puts it
        {Qt::Key_Plus, Qt::ControlModifier, "zoom in"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "zoom in"},
        {Qt::Key_Equal, Qt::ControlModifier, "zoom in"},
        {Qt::Key_Minus, Qt::ControlModifier, "zoom out"},
        {Qt::Key_0, Qt::ControlModifier, "zoom back"},
        // Back and Forward; Alt with any other key is that key
        {Qt::Key_Left, Qt::AltModifier, "command 150"},
        {Qt::Key_Right, Qt::AltModifier, "command 151"},
        {Qt::Key_Home, Qt::AltModifier, "home"},
        {Qt::Key_Left, Qt::NoModifier, "key 37"},  // the previous article
        // Not desktop keys: they reach the key handler as they are, which ignores them.
        {Qt::Key_F, Qt::NoModifier, "key 70"},
        {Qt::Key_Q, Qt::ShiftModifier, "key 81"},
        {Qt::Key_V, Qt::ControlModifier, "key 86"},
        {Qt::Key_Space, Qt::ControlModifier, "key 32"},
        {Qt::Key_PageDown, Qt::ShiftModifier, "key 34"},
        {Qt::Key_Minus, Qt::NoModifier, "key 189"},
        {Qt::Key_0, Qt::NoModifier, "key 48"},
        {Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier, "key 48"},
    };
    for (const Case& c : cases) {
        events.log.clear();
        events.keys.clear();
        events.commands.clear();
        QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers);
        QApplication::sendEvent(&window, &press);
        std::vector<std::string> got = events.log;
        for (const std::uint32_t key : events.keys) got.push_back("key " + std::to_string(key));
        for (const std::uint32_t command : events.commands)
            got.push_back("command " + std::to_string(command));
        EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.expected;
    }
}

TEST_F(MainWindowTest, LeftButtonIsATapAtClientCoordinatesOtherButtonsAreNot) {
    Click(QPoint(37, 201), Qt::LeftButton);
    Click(QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(events.log, std::vector<std::string>{"tap 37,201"});
}

TEST_F(MainWindowTest, TheMouseBackAndForwardButtonsGoBackAndForward) {
    Click(QPoint(37, 201), Qt::BackButton);
    Click(QPoint(5, 5), Qt::ForwardButton);
    Click(QPoint(5, 5), Qt::MiddleButton);
    EXPECT_EQ(events.commands, (std::vector<std::uint32_t>{kCmdBack, kCmdForward}));
    EXPECT_TRUE(events.log.empty());
}

void SendMouse(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), window.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(&window, &event);
}

TEST_F(MainWindowTest, ADragSelectsFromThePressAndIsNoTapAShiftClickExtends) {
    SendMouse(window, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton);
    // A move shorter than the drag distance is still a tap.
    SendMouse(window, QEvent::MouseMove, QPoint(101, 50), Qt::LeftButton);
    EXPECT_TRUE(events.log.empty());
    SendMouse(window, QEvent::MouseMove, QPoint(60, 80), Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, QPoint(40, 90), Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(40, 90), Qt::NoButton);
    SendMouse(window, QEvent::MouseButtonPress, QPoint(30, 120), Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(30, 120), Qt::NoButton, Qt::ShiftModifier);
    SendMouse(window, QEvent::MouseButtonPress, QPoint(7, 8), Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(8, 8), Qt::NoButton);
    const std::vector<std::string> expected{"select 100,50 60,80", "select 100,50 40,90",
                                            "extend 30,120 30,120", "tap 7,8"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(MainWindowTest, CtrlCPutsTheSelectedTextOnTheClipboard) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&window, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));  // nothing selected
    events.selectedText = "\u05D0\u05B8 \u05D1\n1:2";
    QApplication::sendEvent(&window, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("\u05D0\u05B8 \u05D1\n1:2"));
    EXPECT_TRUE(events.keys.empty());
}

// Opens the right button's menu at a point and reads its items (caption and whether enabled);
// then chooses the item with the caption given, or closes the menu without a choice.
std::vector<std::pair<QString, bool>> ChooseFromContextMenu(QWidget& window, QPoint at,
                                                            const QString& choice) {
    std::vector<std::pair<QString, bool>> items;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            items.emplace_back(action->text(), action->isEnabled());
            if (action->text() == choice && action->isEnabled()) chosen = action;
        }
        menu->close();
        if (chosen) chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window.mapToGlobal(at));
    QApplication::sendEvent(&window, &event);
    return items;
}

TEST_F(MainWindowTest, TheRightButtonsMenuCopiesWithOrWithoutPoints) {
    window.show();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    using Items = std::vector<std::pair<QString, bool>>;
    const Items none = ChooseFromContextMenu(window, QPoint(50, 60), QStringLiteral("Copy"));
    EXPECT_EQ(none, (Items{{QStringLiteral("Copy"), false},
                           {QStringLiteral("Copy without points"), false},
                           {QStringLiteral("Select All"), true}}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // Points, dagesh, shin dot, holam on vav, cantillation and the pointed form U+FB2C go; the
    // maqaf, the hyphen, digits and the line break stay.
    events.selectedText =
        "1 \u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA\u0591 "
        "\u05DB\u05BC\u05B8\u05DC\u05BE\u05D4\u05B8\u05D0\u05B8\u05E8\u05B6\u05E5\n"
        "\u05D5\u05B9 \uFB2C-\u05D0\u05D5\u05B9\u05E8:";
    const Items some =
        ChooseFromContextMenu(window, QPoint(50, 60), QStringLiteral("Copy without points"));
    ASSERT_EQ(some.size(), 3u);
    EXPECT_TRUE(some[0].second);
    EXPECT_TRUE(some[1].second);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("1 \u05D1\u05E8\u05D0\u05E9\u05D9\u05EA "
                                "\u05DB\u05DC\u05BE\u05D4\u05D0\u05E8\u05E5\n"
                                "\u05D5 \u05E9-\u05D0\u05D5\u05E8:"));
    ChooseFromContextMenu(window, QPoint(50, 60), QStringLiteral("Copy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(events.selectedText));
    ChooseFromContextMenu(window, QPoint(50, 60), QStringLiteral("Select All"));
    EXPECT_EQ(events.log.back(), "select all 50,60");
}

TEST_F(MainWindowTest, CloseRequestGoesToTheApplicationAndTheWindowStays) {
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(events.log.back(), "close");
}

class ScrollBarTest : public MainWindowTest {
  protected:
    void SetUp() override {
        bars.Create(ScrollBarId::Top, 300, 0);
        bars.Create(ScrollBarId::Bottom, 300, 120);
        bars.Move(ScrollBarId::Top, 300, 0, 20, 118);
        bars.Move(ScrollBarId::Bottom, 300, 120, 20, 120);
        bars.SetInfo(ScrollBarId::Top, {0, 50, 10});
        top = bars.Bar(ScrollBarId::Top);
    }
    MainWindowScrollBars& bars = window.ScrollBars();
    QScrollBar* top = nullptr;
};

TEST_F(ScrollBarTest, ActionsBecomeScrollRequestsAndTheBarKeepsTheApplicationsPosition) {
    const struct {
        QAbstractSlider::SliderAction action;
        std::uint32_t code;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepSub, kSbLineUp},
        {QAbstractSlider::SliderSingleStepAdd, kSbLineDown},
        {QAbstractSlider::SliderPageStepSub, kSbPageUp},
        {QAbstractSlider::SliderPageStepAdd, kSbPageDown},
        {QAbstractSlider::SliderToMinimum, kSbTop},
        {QAbstractSlider::SliderToMaximum, kSbBottom},
    };
    for (const auto& c : cases) {
        top->triggerAction(c.action);
        ASSERT_FALSE(events.scrolls.empty());
        EXPECT_EQ(events.scrolls.back().code, c.code);
        EXPECT_EQ(events.scrolls.back().bar, ScrollBarId::Top);
        // The recorder moved nothing, so neither may the bar.
        EXPECT_EQ(top->value(), 10) << "after request " << c.code;
    }
    EXPECT_EQ(events.scrolls.size(), std::size(cases));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenGivesTheFinalPosition) {
    top->setSliderDown(true);
    top->setSliderPosition(30);
    top->setSliderDown(false);
    const std::vector<RecordedScroll> expected{{ScrollBarId::Top, kSbThumbTrack, 30},
                                               {ScrollBarId::Top, kSbThumbPosition, 30},
                                               {ScrollBarId::Top, kSbEndScroll, 0}};
    EXPECT_EQ(events.scrolls, expected);
    EXPECT_EQ(top->value(), 10);
}

TEST_F(ScrollBarTest, RangeAndPositionAreTheApplicationsAndThereIsNoPage) {
    bars.SetInfo(ScrollBarId::Bottom, {0, 7, 3});
    QScrollBar& bottom = *bars.Bar(ScrollBarId::Bottom);
    EXPECT_EQ(bottom.minimum(), 0);
    EXPECT_EQ(bottom.maximum(), 7);
    EXPECT_EQ(bottom.value(), 3);
    EXPECT_EQ(bottom.pageStep(), 0);
    EXPECT_EQ(bottom.geometry(), QRect(300, 120, 20, 120));
    EXPECT_TRUE(events.scrolls.empty());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Setting what a bar already shows draws nothing; a new position or range draws the bar once,
// and drawing on the window's image beside the bars, or across and under them, does not draw
// them: the screen shows the drawing beside them and the bars as they were.
TEST_F(ScrollBarTest, OnlyABarThatChangedIsDrawnAgain) {
    window.show();
    QApplication::processEvents();
    PaintCounter topPaints(top);
    PaintCounter bottomPaints(bars.Bar(ScrollBarId::Bottom));
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    bars.SetInfo(ScrollBarId::Top, {0, 50, 10});
    bars.SetInfo(ScrollBarId::Bottom, {0, 0, 0});
    QtDrawSurface& surface = window.Surface();
    surface.FillRect(Rect{0, 0, 290, 240}, surface.GetStockObject(StockBrush::Black));
    settle();
    EXPECT_EQ(topPaints.paints, 0);
    EXPECT_EQ(bottomPaints.paints, 0);
    const BrushHandle red = surface.CreateSolidBrush(RGB(255, 0, 0));
    surface.FillRect(Rect{0, 100, 320, 140}, red);
    surface.DeleteObject(red);
    settle();
    EXPECT_EQ(topPaints.paints, 0);
    EXPECT_EQ(bottomPaints.paints, 0);
    const QImage shown = OnScreen(window).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixelColor(10, 110), QColor(Qt::red));
    for (QScrollBar* bar : {top, bars.Bar(ScrollBarId::Bottom)})
        EXPECT_EQ(shown.copy(bar->geometry()),
                  bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
    topPaints.paints = bottomPaints.paints = 0;  // grab() draws each bar once more
    bars.SetInfo(ScrollBarId::Top, {0, 50, 30});
    bars.SetInfo(ScrollBarId::Bottom, {0, 9, 0});
    settle();
    EXPECT_EQ(topPaints.paints, 1);
    EXPECT_EQ(bottomPaints.paints, 1);
}

// A new range or position draws the bar only when its picture changes (the thumb moves, the range
// empties or fills, the position reaches or leaves an end); what the screen shows after a change
// that drew nothing is what the bar draws for its new range and position.
TEST_F(ScrollBarTest, ARangeOrPositionThatLeavesThePictureAsItWasDrawsNothing) {
    const struct {
        const char* name;
        ScrollBarInfo before, after;
        bool drawn;
    } cases[] = {
        {"a longer text, at its start", {0, 50, 0}, {0, 80, 0}, false},
        {"a shorter text, at its start", {0, 80, 0}, {0, 20, 0}, false},
        {"a longer text, at its end", {0, 50, 50}, {0, 80, 80}, false},
        {"the thumb moves", {0, 50, 0}, {0, 50, 25}, true},
        {"to the end", {0, 50, 49}, {0, 50, 50}, true},
        {"the range empties", {0, 50, 0}, {0, 0, 0}, true},
        {"the range fills", {0, 0, 0}, {0, 50, 0}, true},
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    for (const auto& c : cases) {
        bars.SetInfo(ScrollBarId::Top, c.before);
        top->update();
        settle();
        PaintCounter paints(top);
        bars.SetInfo(ScrollBarId::Top, c.after);
        settle();
        EXPECT_EQ(paints.paints, c.drawn ? 1 : 0) << c.name;
        const QImage shown =
            OnScreen(window).copy(top->geometry()).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, top->grab().toImage().convertToFormat(QImage::Format_RGB32)) << c.name;
        top->removeEventFilter(&paints);
    }
}

TEST_F(ScrollBarTest, ClicksOnTheArrowsAndTheTroughReachTheApplicationInEveryState) {
    // Real mouse presses, through Qt's own handling of the bar. A bar whose range is empty (a
    // text that fits, or bars that Flags keeps from following the panes) takes them too.
    window.show();
    struct State {
        const char* name;
        ScrollBarId id;
        std::optional<ScrollBarInfo> info;  // none: never set, as while Flags bits 6-7 are clear
        bool troughAroundThumb;             // the trough shows above and below the thumb
    };
    const State states[] = {
        {"never set", ScrollBarId::Bottom, std::nullopt, true},
        {"empty range", ScrollBarId::Top, ScrollBarInfo{0, 0, 0}, true},
        {"at the start", ScrollBarId::Top, ScrollBarInfo{0, 50, 0}, false},
        {"in the middle", ScrollBarId::Top, ScrollBarInfo{0, 50, 25}, true},
        {"at the end", ScrollBarId::Top, ScrollBarInfo{0, 50, 50}, false},
    };
    for (const State& state : states) {
        if (state.info) bars.SetInfo(state.id, *state.info);
        QScrollBar* bar = bars.Bar(state.id);
        const int height = bar->height();
        struct Click {
            int y;
            std::uint32_t code;
        };
        std::vector<Click> clicks = {{3, kSbLineUp}, {height - 4, kSbLineDown}};
        if (state.troughAroundThumb) {
            clicks.push_back({height / 2 - height / 6, kSbPageUp});
            clicks.push_back({height / 2 + height / 6, kSbPageDown});
        }
        for (const Click& click : clicks) {
            events.scrolls.clear();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              QPoint(bar->width() / 2, click.y));
            ASSERT_FALSE(events.scrolls.empty()) << state.name << ", y " << click.y;
            EXPECT_EQ(events.scrolls.front().code, click.code) << state.name << ", y " << click.y;
            EXPECT_EQ(events.scrolls.front().bar, state.id);
            // The recorder moved nothing, so neither may the bar.
            EXPECT_EQ(bar->value(), state.info ? state.info->position : 0) << state.name;
        }
    }
}

TEST_F(ScrollBarTest, TheWheelWithCtrlZoomsAStepANotchAndScrollsNothing) {
    // Over a pane the window has the wheel; over a scroll bar the bar has it first.
    QWidget* over = &window;
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPoint at(over == &window ? 100 : 2, 50);
        QWheelEvent wheel(QPointF(at), over->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    turn(120, Qt::ControlModifier);   // away from the user: larger
    turn(-240, Qt::ControlModifier);  // two notches towards the user
    turn(60, Qt::ControlModifier);    // half a notch: nothing yet
    turn(60, Qt::ControlModifier);
    over = bars.Bar(ScrollBarId::Bottom);
    turn(-120, Qt::ControlModifier);
    turn(120, Qt::ControlModifier);
    const std::vector<std::string> expected{"zoom in", "zoom out", "zoom out",
                                            "zoom in", "zoom out", "zoom in"};
    EXPECT_EQ(events.log, expected);
    EXPECT_TRUE(events.scrolls.empty());
    turn(-120, Qt::NoModifier);  // without Ctrl the wheel scrolls again
    EXPECT_EQ(events.log.size(), expected.size());
    EXPECT_FALSE(events.scrolls.empty());
}

TEST_F(ScrollBarTest, AWheelTurnZoomsOrScrollsTwentyNotchesAtMostAndNeverTheOtherWay) {
    const int lines = QApplication::wheelScrollLines();
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPoint at(100, 50);
        QWheelEvent wheel(QPointF(at), window.mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &wheel);
    };
    struct Row {
        int delta;
        std::uint32_t code;  // of the scroll; zoom: in when a line up, else out
    };
    // A row that fails stops the test, before a larger turn would zoom or scroll for minutes.
    const Row rows[] = {{120 * 1000, kSbLineUp},    {INT_MAX, kSbLineUp},   {INT_MAX, kSbLineUp},
                        {-120 * 1000, kSbLineDown}, {INT_MIN, kSbLineDown}, {INT_MIN, kSbLineDown}};
    for (const Row& row : rows) {
        events.log.clear();
        turn(row.delta, Qt::ControlModifier);
        const std::vector<std::string> zooms(20, row.code == kSbLineUp ? "zoom in" : "zoom out");
        ASSERT_EQ(events.log, zooms) << row.delta;

        events.scrolls.clear();
        turn(row.delta, Qt::NoModifier);
        ASSERT_EQ(events.scrolls.size(), 20u * lines) << row.delta;
        for (const RecordedScroll& scroll : events.scrolls)
            ASSERT_EQ(scroll, (RecordedScroll{ScrollBarId::Top, row.code, 0})) << row.delta;
    }
}

TEST_F(ScrollBarTest, WheelAsksForRowsOnThePaneUnderThePointer) {
    const int lines = QApplication::wheelScrollLines();
    const auto turn = [&](QPoint at, int delta) {
        QWheelEvent wheel(QPointF(at), window.mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &wheel);
    };
    turn(QPoint(100, 200), -120);  // towards the user, over the lower pane: down
    turn(QPoint(100, 50), 60);     // half a notch: nothing yet
    turn(QPoint(100, 50), 60);     // the other half: up, on the upper pane
    ASSERT_EQ(events.scrolls.size(), 2u * lines);
    EXPECT_EQ(events.scrolls.front(), (RecordedScroll{ScrollBarId::Bottom, kSbLineDown, 0}));
    EXPECT_EQ(events.scrolls.back(), (RecordedScroll{ScrollBarId::Top, kSbLineUp, 0}));
}

}  // namespace
