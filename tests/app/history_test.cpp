// Back and forward: every jump records where the reader was, Back and Forward (the commands, Alt
// with the arrows) return there, and the menu items are greyed where there is nowhere to go.

#include "app/history.h"

#include <functional>

#include "app/commands.h"
#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "app/input.h"
#include "app/zoom.h"
#include "app_fixture.h"
#include "search/search_keyboard.h"
#include "search/search_next.h"
#include "textpane/layout.h"
#include "textpane/top_code.h"

namespace {

class HistoryTest : public PagingTest {
  protected:
    void SetUp() override {
        PagingTest::SetUp();
        InstallSearchHooks(app);
        // The index dialog chooses article 9.
        window.dialog = [](std::int32_t id, std::int32_t, PaneSettings*) {
            return id == kDialogIndex ? 9 : kDialogNone;
        };
    }

    // Both panes read from deep in their texts, so that a place is more than an article.
    void ReadDeep() {
        top->topRow = 30;
        bottom->topRow = 25;
    }

    bool BackGreyed() { return !window.enabledItems.at(kCmdBack); }
    bool ForwardGreyed() { return !window.enabledItems.at(kCmdForward); }
};

// Runs a single jump; returns the place before it.
ReadingPlace Jump(AppState& app, const std::function<void(AppState&)>& jump) {
    const ReadingPlace before = CurrentPlace(app);
    jump(app);
    return before;
}

// Search Again until a hit lies in another article than the one shown, the search's longest
// jump; returns the place before that last hit (each hit on the way is a jump of its own).
ReadingPlace SearchIntoNextArticle(AppState& app) {
    const std::uint16_t start = app.Lesson;
    ReadingPlace before = CurrentPlace(app);
    for (int i = 0; i < 200 && app.Lesson == start; ++i) {
        before = CurrentPlace(app);
        EXPECT_TRUE(SearchNext(app, WindowHandle::MainWindow));
    }
    EXPECT_NE(app.Lesson, start);
    return before;
}

}  // namespace

TEST_F(HistoryTest, BackReturnsToThePlaceBeforeEachJumpAndForwardToTheOneAfterIt) {
    const struct {
        const char* jump;
        std::function<ReadingPlace(AppState&)> run;  // returns the place before the last jump
    } cases[] = {
        {"index choice",
         [](AppState& a) {
             return Jump(a, [](AppState& b) { HandleCommand(b, kCmdChooseArticle); });
         }},
        {"next article",
         [](AppState& a) {
             return Jump(a, [](AppState& b) { HandleCommand(b, kCmdNextArticle); });
         }},
        {"previous article key",
         [](AppState& a) { return Jump(a, [](AppState& b) { HandleKeyDown(b, kVkLeft); }); }},
        {"Home", [](AppState& a) { return Jump(a, [](AppState& b) { PageToEnd(b, false); }); }},
        {"End", [](AppState& a) { return Jump(a, [](AppState& b) { PageToEnd(b, true); }); }},
        {"search hit in place",
         [](AppState& a) {
             return Jump(a, [](AppState& b) { HandleCommand(b, kCmdSearchAgain); });
         }},
        {"search hit in the next article", SearchIntoNextArticle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jump);
        app.History = {};
        ReadDeep();
        StoreSearchText(ReadingToDisplayOrder(u"דרך").c_str(), 1488, app.SearchString);
        const ReadingPlace before = c.run(app);
        const ReadingPlace after = CurrentPlace(app);
        ASSERT_NE(after, before);
        const std::size_t kept = app.History.back.size();
        ASSERT_GE(kept, 1u);

        HandleCommand(app, kCmdBack);
        EXPECT_EQ(CurrentPlace(app), before);
        EXPECT_EQ(ShownChunk(top), before.lesson);
        EXPECT_EQ(ShownChunk(bottom), before.lesson + 1);

        HandleCommand(app, kCmdForward);
        EXPECT_EQ(CurrentPlace(app), after);
        EXPECT_EQ(ShownChunk(top), after.lesson);
        EXPECT_EQ(app.History.back.size(), kept);
        EXPECT_TRUE(app.History.forward.empty());
    }
}

TEST_F(HistoryTest, PagingAndJumpsThatStayPutRecordNothing) {
    HandleKeyDown(app, kVkNext);
    HandleKeyDown(app, kVkNext);
    HandleVScroll(app, ScrollBarId::Top, kSbPageDown, 0);
    HandleVScroll(app, ScrollBarId::Bottom, kSbLineDown, 0);
    PageToEnd(app, true);
    const ReadingPlace atEnd = CurrentPlace(app);
    ASSERT_EQ(app.History.back.size(), 1u);  // End, from where paging had left the panes
    PageToEnd(app, true);                    // already on the last page
    window.dialog = [this](std::int32_t, std::int32_t, PaneSettings*) { return app.Lesson; };
    HandleCommand(app, kCmdChooseArticle);  // the article already shown
    EXPECT_EQ(app.History.back.size(), 1u);
    EXPECT_EQ(CurrentPlace(app), atEnd);
}

TEST_F(HistoryTest, BackAfterAZoomFindsTheSameCodeOnItsNewRow) {
    // Narrow panes and glyphs that widen with the size: a new size breaks the lines elsewhere.
    window.surface.advancesFollowHeight = true;
    HandleSize(app, 260, 600);
    ReadDeep();
    const ReadingPlace before = CurrentPlace(app);
    ASSERT_TRUE(before.topCode && before.bottomCode);
    HandleCommand(app, kCmdNextArticle);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ZoomFont(app, ZoomStep::In));

    HandleCommand(app, kCmdBack);
    EXPECT_EQ(app.Lesson, before.lesson);
    EXPECT_EQ(TopCode(*top), before.topCode);
    EXPECT_EQ(TopCode(*bottom), before.bottomCode);
    // Larger letters put the codes on later rows: the rows alone would show earlier passages.
    EXPECT_GT(top->topRow, 30);
    EXPECT_GT(bottom->topRow, 25);
}

TEST_F(HistoryTest, ANewJumpAfterBackDropsThePlacesAhead) {
    HandleCommand(app, kCmdNextArticle);  // to 3
    HandleCommand(app, kCmdNextArticle);  // to 5
    HandleCommand(app, kCmdBack);         // back at 3
    ASSERT_EQ(app.Lesson, 3);
    ASSERT_EQ(app.History.forward.size(), 1u);

    PageToEnd(app, true);
    EXPECT_TRUE(app.History.forward.empty());
    EXPECT_EQ(app.History.back.size(), 2u);
    const ReadingPlace atEnd = CurrentPlace(app);
    HandleCommand(app, kCmdForward);  // nowhere ahead: nothing moves
    EXPECT_EQ(CurrentPlace(app), atEnd);
    HandleCommand(app, kCmdBack);
    EXPECT_EQ(app.Lesson, 3);
    EXPECT_FALSE(TopCode(*top).has_value());
    HandleCommand(app, kCmdBack);
    EXPECT_EQ(app.Lesson, 1);
}

TEST(JumpHistory, KeepsTheLatestHundredPlaces) {
    JumpHistory history;
    history.forward.push_back(ReadingPlace{7, 1, 2});
    for (std::uint16_t i = 1; i <= 105; ++i) PushJump(history, ReadingPlace{i, i, std::nullopt});
    ASSERT_EQ(history.back.size(), kMaxHistory);
    EXPECT_EQ(history.back.front().lesson, 6);
    EXPECT_EQ(history.back.back().lesson, 105);
    EXPECT_TRUE(history.forward.empty());

    // Going back and forth keeps the hundred; the one shown goes on the other side.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(StepBack(history, ReadingPlace{200, 0, 0}));
    EXPECT_FALSE(StepBack(history, ReadingPlace{200, 0, 0}));
    EXPECT_EQ(history.forward.size(), kMaxHistory);
    const std::optional<ReadingPlace> next = StepForward(history, ReadingPlace{6, 6, {}});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->lesson, 200);
    EXPECT_EQ(history.back.size() + history.forward.size(), kMaxHistory);
}

TEST_F(HistoryTest, BackAndForwardAreGreyedAtTheEnds) {
    const struct {
        const char* step;
        std::function<void(AppState&)> run;
        bool backGreyed;
        bool forwardGreyed;
    } cases[] = {
        {"at start", [](AppState&) {}, true, true},
        {"after a jump", [](AppState& a) { HandleCommand(a, kCmdNextArticle); }, false, true},
        {"after a second jump", [](AppState& a) { HandleKeyDown(a, kVkRight); }, false, true},
        {"one back", [](AppState& a) { HandleCommand(a, kCmdBack); }, false, false},
        {"at the first place", [](AppState& a) { HandleCommand(a, kCmdBack); }, true, false},
        {"Back again does nothing", [](AppState& a) { HandleCommand(a, kCmdBack); }, true, false},
        {"forward", [](AppState& a) { HandleCommand(a, kCmdForward); }, false, false},
        {"a new jump", [](AppState& a) { PageToEnd(a, true); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.run(app);
        EXPECT_EQ(BackGreyed(), c.backGreyed);
        EXPECT_EQ(ForwardGreyed(), c.forwardGreyed);
    }
    EXPECT_EQ(app.Lesson, 3);
}

TEST(HistoryKeys, AltWithTheArrowsIsBackAndForwardAndLeavesOtherKeysAsTheyWere) {
    const struct {
        std::uint32_t key;
        std::uint32_t modifiers;
        std::optional<DesktopAction> action;
        std::uint32_t code;
    } cases[] = {
        {kVkLeft, kModAlt, DesktopAction::Command, kCmdBack},
        {kVkRight, kModAlt, DesktopAction::Command, kCmdForward},
        {kVkLeft, 0, std::nullopt, 0},  // the previous article, as a plain key
        {kVkHome, kModAlt, DesktopAction::FirstPage, 0},
        {'F', kModControl | kModAlt, DesktopAction::Command, kCmdSearch},
    };
    for (const auto& c : cases) {
        const std::optional<DesktopKey> found = FindDesktopKey(c.key, c.modifiers);
        ASSERT_EQ(found.has_value(), c.action.has_value()) << c.key;
        if (!found) continue;
        EXPECT_EQ(found->action, *c.action) << c.key;
        EXPECT_EQ(found->code, c.code) << c.key;
    }
}

TEST_F(HistoryTest, BackShowsALastPageBegunPastTheEndAsItWas) {
    for (int i = 0; i < 100 && top->topRow <= top->maxTopRow; ++i) HandleKeyDown(app, kVkNext);
    ASSERT_GT(top->topRow, top->maxTopRow);
    const std::optional<std::uint16_t> read = TopCode(*top);
    ASSERT_TRUE(read);
    HandleCommand(app, kCmdNextArticle);
    HandleCommand(app, kCmdBack);
    // The same line on top, not a full last page with it drawn lower.
    EXPECT_EQ(TopCode(*top), read);
    EXPECT_GT(top->topRow, top->maxTopRow);
}

namespace {

// The first blank row after a paragraph that a pane can have on top; none when it has none.
std::optional<std::uint16_t> FirstGapRow(const TextPane& pane) {
    std::int32_t rows = 0;
    for (std::uint16_t i = 0; i < pane.lineCount && pane.lines[i].style != 0; ++i) {
        rows += RowsOf(pane.lines[i]);
        if ((pane.lines[i].style & kStyleGap) != 0 && rows - 1 <= pane.maxTopRow)
            return std::uint16_t(rows - 1);
    }
    return std::nullopt;
}

}  // namespace

TEST_F(HistoryTest, BackShowsAGapRowOnTopAsItWasAndGivesTheKeysBackToTheCommentary) {
    const std::optional<std::uint16_t> topGap = FirstGapRow(*top);
    const std::optional<std::uint16_t> bottomGap = FirstGapRow(*bottom);
    ASSERT_TRUE(topGap && bottomGap);
    top->topRow = *topGap;
    bottom->topRow = *bottomGap;
    // Reading the commentary (its scroll bar was used last).
    HandleVScroll(app, app.BottomScrollBar, kSbLineDown, 0);
    HandleVScroll(app, app.BottomScrollBar, kSbLineUp, 0);
    ASSERT_EQ(bottom->topRow, *bottomGap);
    ASSERT_EQ(app.ActivePane, bottom);

    HandleCommand(app, kCmdNextArticle);
    HandleVScroll(app, app.TopScrollBar, kSbLineDown, 0);
    ASSERT_EQ(app.ActivePane, top);
    HandleCommand(app, kCmdBack);

    // The blank row stays on top, not the line below it.
    EXPECT_EQ(top->topRow, *topGap);
    EXPECT_EQ(bottom->topRow, *bottomGap);
    EXPECT_EQ(app.ActivePane, bottom);
    EXPECT_EQ(app.ActiveScrollBar, app.BottomScrollBar);
}
