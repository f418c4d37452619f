// The command strip: every item and button sends its command, and the marks show only what the
// application set.
#include "platform/command_strip.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "app/event_codes.h"

namespace {

// Each test gets a fresh fixture: a parent widget, the strip under test and two callbacks that
// record what the strip sends. Tests then check sends by clearing and reading the vector instead
// of hooking into the strip's actions.
class CommandStripTest : public ::testing::Test {
  protected:
    // Every command id the strip sent, in order. Tests clear it before each trigger so that one
    // comparison checks exactly one send.
    std::vector<std::uint32_t> commands;
    // Counts close-button presses apart from commands, so a test can show that the close button
    // sends no command.
    int closes = 0;
    // Members are built in declaration order, so parent exists by the time strip's initializer
    // takes its address.
    QWidget parent;
    // The first lambda appends each command it is given and the second counts closes. Both capture
    // this, so they must not outlive the fixture.
    CommandStrip strip{&parent, [this](std::uint32_t c) { commands.push_back(c); },
                       [this] { ++closes; }};

    // Gives the single action bound to a command, for tests that expect one menu item per command.
    // On any other count it records a non-fatal failure tagged with the command. It returns
    // nullptr when there are none and the first action when there are several, so the test can go
    // on.
    QAction* Only(std::uint32_t command) {
        const std::vector<QAction*> actions = strip.ActionsFor(command);
        EXPECT_EQ(actions.size(), 1u) << command;
        return actions.empty() ? nullptr : actions.front();
    }
};

// Walks the three menus in order, comparing each title and then each item: either a separator or
// the one command its trigger sends. For example, File's fourth expected entry is 0, so item 3
// must be a separator and is not triggered.
TEST_F(CommandStripTest, MenusInOrderWithTheirItemsAndSeparators) {
    const QList<QAction*> menus = strip.MenuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    const struct {
        const char* title;
        std::vector<std::uint32_t> commands;  // 0: separator
    } expected[] = {
        {"&File",
         {kCmdAbout, kCmdCheckForUpdates, kCmdChooseArticle, 0, kCmdExportPdf, kCmdPrint, 0,
          kCmdFont, kCmdReverse, kCmdNight, kCmdPoints, 0, kCmdExit}},
        {"&Go",
         {kCmdChooseArticle, kCmdBookmark, kCmdPreviousArticle, kCmdNextArticle, 0, kCmdSearch,
          kCmdSearchAgain, kCmdGoToVerse, 0, kCmdBack, kCmdForward}},
        {"&Bottom", {414, 413, 412, 423, 434, 401}},
    };
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(menus[m]->text(), QString::fromUtf8(expected[m].title));
        const QList<QAction*> items = menus[m]->menu()->actions();
        // Asserting the count stops the test before the loop could index past the end of
        // expected[m].commands.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].commands.size()));
        for (int i = 0; i < items.size(); ++i) {
            // Cleared per item so that the comparison below sees only this item's send.
            commands.clear();
            if (expected[m].commands[i] == 0) {
                EXPECT_TRUE(items[i]->isSeparator()) << "menu " << m << " item " << i;
                continue;
            }
            items[i]->trigger();
            EXPECT_EQ(commands, std::vector<std::uint32_t>{expected[m].commands[i]})
                << items[i]->text().toStdString();
        }
    }
}

// Buttons are checked in strip order: the tooltip, a 16x16 icon size, a non-null icon, and a click
// that sends exactly its command. The close button goes through the close callback only, so closes
// becomes 1 and commands stays empty.
TEST_F(CommandStripTest, SixButtonsWithTooltipsThenTheCloseButton) {
    const struct {
        std::uint32_t command;
        const char* toolTip;
    } expected[] = {{kCmdPreviousArticle, "Previous Article"},
                    {kCmdChooseArticle, "Choose Article"},
                    {kCmdNextArticle, "Next Article"},
                    {kCmdFont, "Choose Font"},
                    {kCmdSearch, "Search"},
                    {kCmdSearchAgain, "Search Again"}};
    ASSERT_EQ(strip.ToolButtons().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        QToolButton* button = strip.ToolButtons()[i];
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(expected[i].toolTip));
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        EXPECT_FALSE(button->icon().isNull());
        commands.clear();
        button->click();
        EXPECT_EQ(commands, std::vector<std::uint32_t>{expected[i].command});
    }
    commands.clear();
    strip.CloseButton()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(commands.empty());
}

// A trigger on a checkable item sends its command but leaves its mark alone; only SetChecked moves
// it. The first trigger leaves it unchecked. After SetChecked(true), another trigger leaves it
// checked, and both triggers show up in commands. The last steps show that SetChecked changes only
// the command it names.
TEST_F(CommandStripTest, ClickingACheckItemLeavesItsMarkToTheApplication) {
    QAction* reverse = Only(kCmdReverse);
    reverse->trigger();
    EXPECT_FALSE(reverse->isChecked());
    EXPECT_FALSE(strip.IsChecked(kCmdReverse));

    strip.SetChecked(kCmdReverse, true);
    EXPECT_TRUE(reverse->isChecked());
    reverse->trigger();
    EXPECT_TRUE(reverse->isChecked());
    EXPECT_TRUE(strip.IsChecked(kCmdReverse));
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{kCmdReverse, kCmdReverse}));

    strip.SetChecked(kCmdBookmark, true);
    strip.SetChecked(kCmdReverse, false);
    EXPECT_FALSE(reverse->isChecked());
    EXPECT_TRUE(Only(kCmdBookmark)->isChecked());
}

// The same rule holds for Points and Night, which must also be checkable and carry their ampersand
// mnemonics. commands collects one send per case, in the order of cases.
TEST_F(CommandStripTest, PointsAndNightAreCheckItemsWhoseMarksTheApplicationSets) {
    const struct {
        std::uint32_t command;
        QString text;
    } cases[] = {{kCmdPoints, QStringLiteral("&Points")}, {kCmdNight, QStringLiteral("&Night")}};
    for (const auto& c : cases) {
        QAction* action = Only(c.command);
        ASSERT_NE(action, nullptr) << c.command;
        EXPECT_EQ(action->text(), c.text);
        EXPECT_TRUE(action->isCheckable());
        strip.SetChecked(c.command, true);
        EXPECT_TRUE(action->isChecked());
        EXPECT_TRUE(strip.IsChecked(c.command));
        action->trigger();
        EXPECT_TRUE(action->isChecked()) << "the application moves the mark, not the click";
    }
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{kCmdPoints, kCmdNight}));
}

// SetRadio is given a first and a last command and the one to mark. Triggering another command
// sends it, but the mark stays where it was. Marking None afterwards clears the other five
// commands checked here.
TEST_F(CommandStripTest, RadioMarkMovesOnlyWhenTheApplicationMovesIt) {
    strip.SetRadio(kCmdBottomFirst, kCmdBottomLast, kCmdBottomHalf);
    Only(kCmdBottomNone)->trigger();
    EXPECT_TRUE(Only(kCmdBottomHalf)->isChecked());
    EXPECT_FALSE(Only(kCmdBottomNone)->isChecked());
    EXPECT_EQ(commands, std::vector<std::uint32_t>{kCmdBottomNone});

    strip.SetRadio(kCmdBottomFirst, kCmdBottomLast, kCmdBottomNone);
    for (std::uint32_t command : {kCmdBottomQuarter, kCmdBottomThird, kCmdBottomHalf,
                                  kCmdBottomTwoThirds, kCmdBottomThreeQuarters})
        EXPECT_FALSE(Only(command)->isChecked()) << command;
    EXPECT_TRUE(Only(kCmdBottomNone)->isChecked());
    EXPECT_TRUE(strip.IsChecked(kCmdBottomNone));
    EXPECT_FALSE(strip.IsChecked(kCmdBottomHalf));
}

// Choose Article is listed in both the File and Go menus, so ActionsFor returns two actions here,
// where Only would fail. Neither action is checkable.
TEST_F(CommandStripTest, ChooseArticleIsInBothMenusAndMarksNothing) {
    const std::vector<QAction*> actions = strip.ActionsFor(kCmdChooseArticle);
    ASSERT_EQ(actions.size(), 2u);
    for (QAction* action : actions) EXPECT_FALSE(action->isCheckable());
}

}  // namespace

// Shortcuts are compared as PortableText strings, and an empty QString means the item has none.
// Search Again must also carry a second shortcut, Ctrl+G, after F3.
TEST_F(CommandStripTest, MenuItemsShowTheDesktopKeysOfTheirCommands) {
    const struct {
        std::uint32_t command;
        QString shortcut;  // empty: none
    } cases[] = {
        {kCmdAbout, QStringLiteral("F1")},
        {kCmdSearch, QStringLiteral("Ctrl+F")},
        {kCmdSearchAgain, QStringLiteral("F3")},
        {kCmdGoToVerse, QStringLiteral("Ctrl+L")},
        {kCmdBookmark, QStringLiteral("Ctrl+D")},
        {kCmdExit, QStringLiteral("Ctrl+Q")},
        {kCmdPoints, QStringLiteral("Ctrl+Shift+V")},
        {kCmdNight, QStringLiteral("Ctrl+Shift+N")},
        {kCmdPrint, QStringLiteral("Ctrl+P")},
        {kCmdFont, QString()},
        {kCmdExportPdf, QString()},
        {kCmdNextArticle, QString()},
        {kCmdBack, QStringLiteral("Alt+Left")},
        {kCmdForward, QStringLiteral("Alt+Right")},
    };
    for (const auto& c : cases) {
        QAction* action = Only(c.command);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), c.shortcut) << c.command;
        // Shown, but acting only inside the menu: the main window's keys send the command once.
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
    }
    QAction* again = Only(kCmdSearchAgain);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->shortcuts().size(), 2);
    EXPECT_EQ(again->shortcuts()[1].toString(QKeySequence::PortableText), QStringLiteral("Ctrl+G"));
}

// QAction::trigger on a disabled action emits nothing, so a greyed Back leaves commands empty.
// Enabled again, one trigger gives exactly one send. IsEnabled and the action's own state must
// agree at each step.
TEST_F(CommandStripTest, AGreyedItemSendsNothingUntilTheApplicationEnablesItAgain) {
    QAction* back = Only(kCmdBack);
    ASSERT_TRUE(back);
    for (const bool enabled : {false, true}) {
        commands.clear();
        strip.SetEnabled(kCmdBack, enabled);
        EXPECT_EQ(strip.IsEnabled(kCmdBack), enabled);
        EXPECT_EQ(back->isEnabled(), enabled);
        back->trigger();
        EXPECT_EQ(commands.size(), enabled ? 1u : 0u);
    }
    EXPECT_TRUE(Only(kCmdForward)->isEnabled());  // only the item asked for
}
