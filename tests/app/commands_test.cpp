// Menu commands and tool buttons: Reverse, the Bottom fractions, the dialogs and the hooks of the
// later modules, Exit and the other routes that close the window.

#include "app/commands.h"

#include <optional>
#include <set>

#include "app/main_window.h"
#include "app/open_address.h"
#include "app_fixture.h"
#include "settings/flags.h"

namespace {

// Each test starts from a running program with a stored face name, so the first-run font chooser
// does not open and add its dialog before the test's own.
class CommandsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        StoreFaceName();
        Start();
    }
};

}  // namespace

TEST_F(CommandsTest, ReverseTwiceReturnsFlagsAndTheMarkAndRepaintsEachTime) {
    const std::uint32_t flags = app.Flags;
    ASSERT_FALSE(window.checks[kCmdReverse]);

    // Clearing first makes the FillRect count below come only from the repaint the command causes.
    window.surface.ClearCalls();
    EXPECT_TRUE(HandleCommand(app, kCmdReverse));
    // Reverse sets only its own bit; the second call below clears it again, restoring the flags
    // read at start exactly.
    EXPECT_EQ(app.Flags, flags | kFlagReverse);
    EXPECT_TRUE(window.checks[kCmdReverse]);
    EXPECT_TRUE(app.Display.options.reverse);  // the panes draw reversed from now on
    EXPECT_GT(window.surface.CountOf(DrawOp::FillRect), 0u);

    HandleCommand(app, kCmdReverse);
    EXPECT_EQ(app.Flags, flags);
    EXPECT_FALSE(window.checks[kCmdReverse]);
    EXPECT_FALSE(app.Display.options.reverse);
}

TEST_F(CommandsTest, SetMenuCheckSetsOrInvertsAndReturnsTheNewMark) {
    // In set mode the mark becomes the given state; in toggle mode the current mark is inverted
    // and the state argument is ignored. The return is the new mark as 1 or 0, so toggling a set
    // mark at 504 gives 0.
    EXPECT_EQ(SetMenuCheck(app, true, 123, true), 1);
    EXPECT_TRUE(window.checks[123]);
    EXPECT_EQ(SetMenuCheck(app, true, 123, true), 1);   // set mode does not invert
    EXPECT_EQ(SetMenuCheck(app, false, 123, true), 0);  // toggle mode ignores the state
    EXPECT_FALSE(window.checks[123]);
    EXPECT_EQ(SetMenuCheck(app, false, 123, false), 1);
    EXPECT_TRUE(window.checks[123]);
    EXPECT_EQ(SetMenuCheck(app, true, 123, false), 0);
    EXPECT_FALSE(window.checks[123]);
}

TEST_F(CommandsTest, TheReverseMarkAtStartFollowsFlagsWithoutChangingThem) {
    FakeWindowServices reversedWindow;  // outlives the panes drawn on it
    AppState reversed;
    // The flags are written before StartUp, which reads them from the store to set the Reverse
    // mark and the display option.
    WriteSettingNumber(kFlagsValue, kDefaultFlags | kFlagReverse);
    StartUp(reversed, reversedWindow, kShowNormal, [] { return 0; });
    EXPECT_TRUE(reversedWindow.checks[kCmdReverse]);
    EXPECT_EQ(reversed.Flags, kDefaultFlags | kFlagReverse);
    EXPECT_TRUE(reversed.Display.options.reverse);
    EXPECT_FALSE(window.checks[kCmdReverse]);  // the default Flags have Reverse off
}

TEST_F(CommandsTest, ReverseIsSavedWithFlagsAtExit) {
    HandleCommand(app, kCmdReverse);
    HandleCommand(app, kCmdExit);
    // Reopening reads the store file anew, so the value checked is the one Exit wrote to disk.
    ReopenStore();
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, 0)),
              kDefaultFlags | kFlagReverse);
}

TEST_F(CommandsTest, EachBottomCommandSetsItsFractionFromTheRememberedSize) {
    struct Case {
        std::uint32_t command;
        std::int32_t lowerHeight;  // b - 1 for h = 214
    };
    // Each fraction b of the remembered height 214 is truncated. For example, a quarter gives 53
    // (lower pane 52, upper pane 214 - 53 - 2 = 159), and two thirds gives 142 (lower 141, upper
    // 70).
    for (const Case c :
         {Case{kCmdBottomQuarter, 52}, Case{kCmdBottomThird, 70}, Case{kCmdBottomHalf, 106},
          Case{kCmdBottomTwoThirds, 141}, Case{kCmdBottomThreeQuarters, 159}}) {
        EXPECT_TRUE(HandleCommand(app, c.command));
        // The section number is the command's offset from 400; half is section 12, as the next
        // test's starting state shows.
        EXPECT_EQ(app.BottomSection, static_cast<std::int32_t>(c.command - 400));
        EXPECT_EQ(app.BottomPane->height, c.lowerHeight) << c.command;
        EXPECT_EQ(app.TopPane->height, 214 - (c.lowerHeight + 1) - 2) << c.command;
        EXPECT_EQ(window.radioCommand, c.command);
    }
}

TEST_F(CommandsTest, TheSameFractionAgainDoesNothing) {
    // The program starts at the half section, so choosing half again must leave the window log and
    // the surface call list empty.
    ASSERT_EQ(app.BottomSection, 12);
    window.log.clear();
    window.surface.ClearCalls();
    EXPECT_TRUE(HandleCommand(app, kCmdBottomHalf));
    EXPECT_TRUE(window.log.empty());  // no relayout, no radio mark, no scroll bar update
    EXPECT_TRUE(window.surface.calls.empty());
}

TEST_F(CommandsTest, NoneThenHalfGivesTheLowerAreaHalfTheHeightAgain) {
    HandleCommand(app, kCmdBottomNone);
    // With no lower area, the upper pane takes 214 less the 2 kept below it.
    EXPECT_EQ(app.TopPane->height, 212);
    window.surface.ClearCalls();
    HandleCommand(app, kCmdBottomHalf);
    EXPECT_EQ(app.TopPane->height, 105);
    EXPECT_EQ(app.BottomPane->height, 106);
    EXPECT_EQ(app.BottomPane->top, 134);
    // Repainted with the frame (0x3FF).
    bool frame = false;
    // A Rectangle drawn with this brush colour is what marks the frame as repainted.
    for (const DrawCall& call : window.surface.CallsOf(DrawOp::Rectangle))
        frame = frame || call.brushColour == 0x00FFFFEEu;
    EXPECT_TRUE(frame);
    EXPECT_EQ(window.radioCommand, kCmdBottomHalf);
}

TEST_F(CommandsTest, TheIndexShowsTheChosenArticleUnlessCancelledOrCurrent) {
    struct Case {
        std::int32_t chosen;
        std::uint16_t expectedLesson;
        int expectedRedraws;
    };
    for (const std::uint32_t command : {kCmdChooseArticle, kCmdChooseArticleHidden}) {
        // Case by case: 0 is a cancelled dialog and keeps lesson 1, choosing 1 is the current
        // lesson, 9 moves to a new article, and the final 1 moves back from 9. Only the last two
        // count as changes that reset the row.
        for (const Case c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{9, 9, 1}, Case{1, 1, 1}}) {
            window.dialog = [&](std::int32_t id, std::int32_t param, PaneSettings* settings) {
                EXPECT_EQ(id, kDialogIndex);
                EXPECT_EQ(param, app.Lesson);  // the current lesson is handed in
                EXPECT_EQ(settings, &app.PaneSettings);
                return c.chosen;
            };
            const std::uint16_t before = app.Lesson;
            // A nonzero row shows whether the command reloaded the pane, which puts it back at row
            // 0.
            app.TopPane->topRow = 3;
            EXPECT_TRUE(HandleCommand(app, command));
            EXPECT_EQ(app.Lesson, c.chosen != 0 ? c.chosen : before);
            // Only a change of article reloads the pane at row 0.
            const bool changed = c.chosen != 0 && c.chosen != before;
            EXPECT_EQ(app.TopPane->topRow, changed ? 0 : 3);
        }
    }
    // Two commands times four cases give eight dialogs, each one recorded even when cancelled.
    EXPECT_EQ(window.dialogs.size(), 8u);
}

TEST_F(CommandsTest, TheFontCommandAppliesTheChoiceOnlyOnOk) {
    for (const std::int32_t result : {kDialogCancel, kDialogNone, kDialogOk}) {
        window.dialog = [&](std::int32_t id, std::int32_t, PaneSettings* settings) {
            EXPECT_EQ(id, kDialogFont);
            // The dialog writes straight into the shared settings whatever it returns, so only the
            // result decides whether the panes take them.
            settings->fontSize = 20;
            settings->FontAsciiBase = 224;
            return result;
        };
        // Cleared so that an empty list shows this run set no scroll range.
        window.scrollInfos.clear();
        HandleCommand(app, kCmdFont);
        const bool applied = result == kDialogOk;
        EXPECT_EQ(app.TopPane->settings.fontSize, applied ? 20 : 0) << result;
        EXPECT_EQ(app.BottomPane->settings.fontSize, applied ? 20 : 0) << result;
        EXPECT_EQ(app.Display.options.layout, applied ? 224 : 1488) << result;
        // Both bars take the ranges of the texts laid out again.
        for (const auto& [bar, pane] : {std::pair{ScrollBarId::Top, app.TopPane.get()},
                                        std::pair{ScrollBarId::Bottom, app.BottomPane.get()}}) {
            const auto& infos = window.scrollInfos[bar];
            ASSERT_EQ(infos.empty(), !applied) << result;
            // The last range set for each bar must match the maximum top row of the new layout.
            if (applied) EXPECT_EQ(infos.back().maximum, pane->maxTopRow) << result;
        }
        // The dialog changed the shared settings even on Cancel and None, so they are restored
        // before the next round expects the old values.
        app.PaneSettings.fontSize = 0;
        app.PaneSettings.FontAsciiBase = 1488;
    }
}

TEST_F(CommandsTest, DialogCommandsRunTheirDialogsAndHookCommandsTheirHooks) {
    std::vector<std::string> hooks;
    app.Hooks.searchNext = [&](AppState&) { hooks.push_back("search next"); };
    app.Hooks.toggleBookmark = [&](AppState&) { hooks.push_back("toggle"); };
    app.Hooks.updateBookmarkCheck = [&](AppState&) { hooks.push_back("mark"); };
    app.Hooks.exportPdf = [&](AppState&) { hooks.push_back("pdf"); };
    app.Hooks.printArticle = [&](AppState&) { hooks.push_back("print"); };

    window.dialogs.clear();
    EXPECT_TRUE(HandleCommand(app, kCmdAbout));
    EXPECT_TRUE(HandleCommand(app, kCmdSearch));
    // Help opens the About dialog, so About appears twice in the list.
    HandleHelp(app);
    EXPECT_TRUE(HandleCommand(app, kCmdGoToVerse));
    ASSERT_EQ(window.dialogs.size(), 4u);
    EXPECT_EQ(window.dialogs[0].dialogId, kDialogAbout);
    EXPECT_EQ(window.dialogs[1].dialogId, kDialogSearch);
    EXPECT_EQ(window.dialogs[2].dialogId, kDialogAbout);
    EXPECT_EQ(window.dialogs[3].dialogId, kDialogVerse);

    EXPECT_TRUE(HandleCommand(app, kCmdSearchAgain));
    EXPECT_TRUE(HandleCommand(app, kCmdBookmark));
    EXPECT_TRUE(HandleCommand(app, kCmdExportPdf));
    EXPECT_TRUE(HandleCommand(app, kCmdPrint));
    // The bookmark command runs two hooks in turn, toggling and then updating the mark, which is
    // why four commands give five entries.
    EXPECT_EQ(hooks, (std::vector<std::string>{"search next", "toggle", "mark", "pdf", "print"}));

    // Commands that are not the main window's go to the default handling.
    for (const std::uint32_t command : {0u, 108u, 400u, 402u, 411u, 435u, 40007u})
        EXPECT_FALSE(HandleCommand(app, command)) << command;
}

TEST_F(CommandsTest, CheckForUpdatesHandsTheUpdatePageToTheBrowserAndNothingElse) {
    window.log.clear();
    EXPECT_TRUE(HandleCommand(app, kCmdCheckForUpdates));
    ASSERT_EQ(window.addresses.size(), 1u);
    EXPECT_EQ(window.addresses[0],
              u"https://update.pelmora.example/cgi-bin/upgrade?p=mips/Pelmora/"
              u"Kelvane+%28Orlimet%29&v=1.83f");
    // The address only goes to the browser opener: nothing is logged, drawn or shown in a message.
    EXPECT_TRUE(window.log.empty());  // no dialog, no repaint
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandsTest, WithoutABrowserTheUserIsToldAndShownTheAddress) {
    // With no browser, opening the address fails, and the user gets a warning that includes the
    // address to copy by hand.
    window.browser = false;
    EXPECT_TRUE(HandleCommand(app, kCmdCheckForUpdates));
    ASSERT_EQ(window.addresses.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, NoBrowserMessage(window.addresses[0]));
    EXPECT_NE(messages.shown[0].text.find(window.addresses[0]), std::u16string::npos);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
}

TEST_F(CommandsTest, CommandsWithoutTheirModulesDoNothingHarmful) {
    // No hooks installed: the commands of later modules just return.
    for (const std::uint32_t command : {kCmdSearchAgain, kCmdBookmark})
        EXPECT_TRUE(HandleCommand(app, command));
    // The commands return true without moving the article or ending the program.
    EXPECT_EQ(app.Lesson, 1);
    EXPECT_TRUE(window.quits.empty());
}

TEST_F(CommandsTest, EveryRouteThatClosesTheWindowEndsTheProgramOnce) {
    struct Route {
        const char* name;
        std::function<void(AppState&)> close;
    };
    for (const Route& route :
         {Route{"Exit", [](AppState& a) { HandleCommand(a, kCmdExit); }},
          Route{"close button", [](AppState& a) { DestroyMainWindow(a); }},
          Route{"position flags", [](AppState& a) { HandleWindowPosChanged(a, 0x10010); }}}) {
        // Closing ends a program, so each route gets a fresh program and window of its own.
        FakeWindowServices otherWindow;  // outlives the panes drawn on it
        AppState other;
        StartUp(other, otherWindow, kShowNormal, [] { return 0; });
        route.close(other);
        // Each route runs twice, and the second close must not quit, destroy or release anything
        // again.
        route.close(other);
        EXPECT_EQ(otherWindow.quits, std::vector<std::int32_t>{0}) << route.name;
        EXPECT_EQ(otherWindow.Count("DestroyMainWindow"), 1u) << route.name;
        EXPECT_EQ(otherWindow.Count("DestroyCommandBar"), 1u) << route.name;
        EXPECT_EQ(otherWindow.Count("ReleaseMainSurface"), 1u) << route.name;
        EXPECT_EQ(other.TopPane, nullptr);
        EXPECT_EQ(other.BottomPane, nullptr);
    }
    // Other position changes leave the window open.
    for (const std::uint32_t flags : {0x10u, 0x10000u, 0x0u, 0x80000001u}) {
        HandleWindowPosChanged(app, flags);
        EXPECT_TRUE(window.quits.empty()) << flags;
    }
}

namespace {

// Units of the drawn text that are points or pointed letter forms.
std::size_t PointedUnitsDrawn(const TestSurface& surface) {
    std::size_t pointed = 0;
    // The ranges are the points U+0591 to U+05C7 and the pointed presentation forms U+FB1D to
    // U+FB4F, counted over every DrawText.
    for (const auto& call : surface.CallsOf(DrawOp::DrawText))
        for (char16_t unit : call.text)
            if ((unit >= 0x0591 && unit <= 0x05C7) || (unit >= 0xFB1D && unit <= 0xFB4F)) ++pointed;
    return pointed;
}

std::vector<std::uint16_t> Lines(const TextPane& pane) {
    std::vector<std::uint16_t> fields;
    // The loop runs up to and including lineCount, so the entry after the last line is compared
    // too.
    for (std::uint32_t i = 0; i <= pane.lineCount; ++i) {
        const LineEntry& l = pane.lines[i];
        // Six layout fields per line: matching lists before and after show the text was not laid
        // out again.
        fields.insert(fields.end(), {l.start, l.length, l.x, l.firstWordWidth, l.width, l.height});
    }
    return fields;
}

}  // namespace

TEST_F(CommandsTest, PointsHideAndShowInBothPanesWithTheLinesKept) {
    ASSERT_TRUE(window.checks[kCmdPoints]) << "points shown at start";
    ASSERT_TRUE(app.TopPane && app.BottomPane);
    const std::vector<std::uint16_t> top = Lines(*app.TopPane);
    const std::vector<std::uint16_t> bottom = Lines(*app.BottomPane);

    window.surface.ClearCalls();
    RepaintPanes(app, kRepaintWindow);
    // The check only means something if the text drawn at start has points to hide.
    ASSERT_GT(PointedUnitsDrawn(window.surface), 0u) << "the fixture's text is pointed";

    window.surface.ClearCalls();
    EXPECT_TRUE(HandleCommand(app, kCmdPoints));
    EXPECT_FALSE(window.checks[kCmdPoints]);
    EXPECT_FALSE(app.ShowPoints);
    EXPECT_GT(window.surface.CountOf(DrawOp::DrawText), 0u) << "both panes repainted";
    EXPECT_EQ(PointedUnitsDrawn(window.surface), 0u);
    // Hiding points changes what is drawn but must not move any line break or width.
    EXPECT_EQ(Lines(*app.TopPane), top);
    EXPECT_EQ(Lines(*app.BottomPane), bottom);

    window.surface.ClearCalls();
    HandleCommand(app, kCmdPoints);
    EXPECT_TRUE(window.checks[kCmdPoints]);
    EXPECT_TRUE(app.ShowPoints);
    EXPECT_GT(PointedUnitsDrawn(window.surface), 0u);
}

TEST_F(CommandsTest, HiddenPointsAreSavedAndComeBackHiddenWithTheirMark) {
    HandleCommand(app, kCmdPoints);
    HandleCommand(app, kCmdExit);
    ReopenStore();
    // The hidden state is stored as 0, and -1 as the default shows that a value was really
    // written.
    EXPECT_EQ(ReadSettingNumber(kShowPointsValue, -1), 0);

    FakeWindowServices hiddenWindow;
    AppState hidden;
    StartUp(hidden, hiddenWindow, kShowNormal, [] { return 0; });
    EXPECT_FALSE(hiddenWindow.checks[kCmdPoints]);
    // A program started on that store begins with the mark off and the points hidden in its
    // display options.
    EXPECT_TRUE(hidden.Display.options.pointsHidden);
}

namespace {

// What a repaint asks of the surface, without the handles, which differ from one run to the next.
struct DrawnStep {
    // Handles are left out because they change from one run to the next; only ops, rectangles,
    // text and colours are compared.
    DrawOp op;
    Rect rect;
    std::u16string text;
    Colour colour;
    Colour textColour;
    Colour bkColour;
    std::optional<Colour> pen;
    std::optional<Colour> brush;
    bool operator==(const DrawnStep& o) const {
        return op == o.op && rect.left == o.rect.left && rect.top == o.rect.top &&
               rect.right == o.rect.right && rect.bottom == o.rect.bottom && text == o.text &&
               colour == o.colour && textColour == o.textColour && bkColour == o.bkColour &&
               pen == o.pen && brush == o.brush;
    }
};

std::vector<DrawnStep> Drawn(const TestSurface& surface) {
    std::vector<DrawnStep> steps;
    // Every recorded call is copied in order, so equal lists mean the same steps in the same
    // sequence.
    for (const DrawCall& c : surface.calls)
        steps.push_back(
            {c.op, c.rect, c.text, c.colour, c.textColour, c.bkColour, c.penColour, c.brushColour});
    return steps;
}

}  // namespace

TEST_F(CommandsTest, NightDrawsBothPanesAndTheLowerAreaInItsColoursAndDayComesBackUnchanged) {
    ASSERT_FALSE(window.checks[kCmdNight]) << "day colours at start";
    const std::vector<std::uint16_t> top = Lines(*app.TopPane);
    window.surface.ClearCalls();
    RepaintPanes(app, kRepaintWindow);
    const std::vector<DrawnStep> day = Drawn(window.surface);
    ASSERT_FALSE(day.empty());

    window.surface.ClearCalls();
    EXPECT_TRUE(HandleCommand(app, kCmdNight));
    EXPECT_TRUE(window.checks[kCmdNight]);
    const Palette& night = kNightPalette;
    std::set<Colour> textColours;
    for (const DrawCall& d : window.surface.CallsOf(DrawOp::DrawText))
        textColours.insert(d.textColour);
    // Both panes show titles and body text, so exactly the night's two text colours appear.
    EXPECT_EQ(textColours, (std::set<Colour>{night.text, night.title}))
        << "the first article has titles and text, in both panes";
    std::set<Colour> fills;
    for (const DrawCall& f : window.surface.CallsOf(DrawOp::FillRect)) fills.insert(f.colour);
    // The night paper must be used for erasing, and the day paper must not appear at all.
    EXPECT_TRUE(fills.count(night.paper)) << "the upper pane erased to the night's paper";
    EXPECT_FALSE(fills.count(kDayPalette.paper));
    std::set<Colour> lowerArea;
    for (const DrawCall& r : window.surface.CallsOf(DrawOp::Rectangle))
        if (r.brushColour) lowerArea.insert(*r.brushColour);
    EXPECT_TRUE(lowerArea.count(night.lowerFill));
    EXPECT_FALSE(lowerArea.count(kDayPalette.lowerFill));
    std::set<Colour> pens;
    // The separator pen is created anew in the night colour.
    for (const DrawCall& p : window.surface.CallsOf(DrawOp::CreatePen)) pens.insert(p.colour);
    EXPECT_TRUE(pens.count(night.separator));
    EXPECT_EQ(Lines(*app.TopPane), top) << "only colours change";

    window.surface.ClearCalls();
    HandleCommand(app, kCmdNight);
    EXPECT_FALSE(window.checks[kCmdNight]);
    // Back to day, every step must repeat the recording made before the night, colour for colour.
    EXPECT_TRUE(Drawn(window.surface) == day) << "the same drawing as before the night";
}

TEST_F(CommandsTest, NightIsSavedAndComesBackWithItsMark) {
    HandleCommand(app, kCmdNight);
    HandleCommand(app, kCmdExit);
    ReopenStore();
    // Night is stored as 1, and -1 as the default shows that a value was really written.
    EXPECT_EQ(ReadSettingNumber(kNightValue, -1), 1);

    FakeWindowServices nightWindow;
    AppState again;
    StartUp(again, nightWindow, kShowNormal, [] { return 0; });
    EXPECT_TRUE(nightWindow.checks[kCmdNight]);
    // The restarted program starts with night colours as well as the checked mark.
    EXPECT_EQ(again.Display.colours.paper, kNightPalette.paper);
}
