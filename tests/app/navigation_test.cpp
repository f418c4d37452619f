// Moving between articles: SetLesson, GoToLesson with and without KeepLesson, StepLesson with
// wrap-around, the commentary, and the messages for missing chunks.

#include "app/navigation.h"

#include <vector>

#include "app/commands.h"
#include "app_fixture.h"

namespace {

// The book without some chunks.
class BookWithout {
  public:
    // Copies every program resource except those whose id equals a listed chunk number plus
    // kResourceIdBase.
    explicit BookWithout(std::initializer_list<int> missing) {
        for (std::size_t i = 0; i < kProgramResources.count; ++i) {
            const RawResource& r = kProgramResources.entries[i];
            bool keep = true;
            for (int n : missing) keep = keep && r.id != n + kResourceIdBase;
            if (keep) entries_.push_back(r);
        }
        // The table is set only after all the push_back calls, since any growth of entries_ can
        // move data().
        table_ = {entries_.data(), entries_.size()};
    }
    // The returned table points into this object's vector and is usable only while the object
    // lives.
    const ResourceTable* Table() const { return &table_; }

  private:
    std::vector<RawResource> entries_;
    ResourceTable table_{};
};

class NavigationTest : public AppTest {
  protected:
    // Stores the face name after the base setup and before any test starts the app.
    void SetUp() override {
        AppTest::SetUp();
        StoreFaceName();
    }
    // A lesson of 0 is not written, so start-up uses the settings as they stand. The bookmark hook
    // is installed after Start, so calls made during start-up are not counted.
    void StartAt(std::uint16_t lesson) {
        if (lesson != 0) WriteSettingNumber(kLessonValue, lesson);
        Start();
        app.Hooks.updateBookmarkCheck = [this](AppState&) { ++bookmarkChecks; };
    }
    int bookmarkChecks = 0;
};

}  // namespace

TEST(SetLessonTest, SetsOrEnsuresTheLessonAndResetsTheRowOnlyOnAChange) {
    struct Case {
        std::uint16_t lesson;
        std::uint32_t n;
        std::uint16_t expectedLesson;
        bool rowReset;
    };
    // From 0, n 0 gives lesson 1. From any other lesson, n 0 or n equal to the lesson keeps it. A
    // different n replaces it, and 0x10007 sets 7, the same as 7. LastPosition drops to 0 only
    // when Lesson changes.
    for (const Case c :
         {Case{0, 0, 1, true}, Case{5, 0, 5, false}, Case{2, 0, 2, false}, Case{5, 5, 5, false},
          Case{5, 7, 7, true}, Case{5, 0x10007, 7, true}, Case{7, 0x10007, 7, false}}) {
        AppState app;
        app.Lesson = c.lesson;
        app.LastPosition = 9;
        SetLesson(app, c.n);
        EXPECT_EQ(app.Lesson, c.expectedLesson) << c.lesson << " <- " << c.n;
        EXPECT_EQ(app.LastPosition, c.rowReset ? 0 : 9) << c.lesson << " <- " << c.n;
    }
}

TEST_F(NavigationTest, StepsWrapAroundBothWaysAndShowBothChunksAtRowZero) {
    struct Case {
        std::uint16_t from;
        std::int32_t step;
        std::uint16_t to;
    };
    StartAt(1);
    // Steps of two wrap between 1 and 47 (47 + 2 gives 1 and 1 - 2 gives 47). The even starts 48
    // and 2 also wrap, landing on 1 and 47.
    for (const Case c : {Case{1, 2, 3}, Case{45, 2, 47}, Case{47, 2, 1}, Case{3, -2, 1},
                         Case{1, -2, 47}, Case{48, 2, 1}, Case{2, -2, 47}}) {
        app.Lesson = c.from;
        app.TopPane->topRow = 4;
        app.BottomPane->topRow = 4;
        // StepLesson returns 0 when the article loads. The upper pane shows the lesson and the
        // lower pane shows lesson + 1, both from row 0.
        EXPECT_EQ(StepLesson(app, WindowHandle::MainWindow, c.step), 0);
        EXPECT_EQ(app.Lesson, c.to) << c.from << " by " << c.step;
        EXPECT_EQ(ShownChunk(app.TopPane.get()), c.to);
        EXPECT_EQ(ShownChunk(app.BottomPane.get()), c.to + 1);
        EXPECT_EQ(app.TopPane->topRow, 0);
        EXPECT_EQ(app.BottomPane->topRow, 0);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NavigationTest, NextAndPreviousCommandsStep) {
    // From 47, the next-article command wraps to 1 and the previous-article command comes back to
    // 47.
    StartAt(47);
    HandleCommand(app, kCmdNextArticle);
    EXPECT_EQ(app.Lesson, 1);
    HandleCommand(app, kCmdPreviousArticle);
    EXPECT_EQ(app.Lesson, 47);
}

TEST_F(NavigationTest, AnEvenStoredLessonStartsAtTheArticleBeforeIt) {
    // A commentary chunk as the main text would keep the wrong parity through every step.
    StartAt(2);
    EXPECT_EQ(app.Lesson, 1);
    EXPECT_EQ(ShownChunk(app.TopPane.get()), 1);
    EXPECT_EQ(ShownChunk(app.BottomPane.get()), 2);
}

TEST_F(NavigationTest, GoingToTheCurrentLessonReloadsBothPanesAndKeepsLastPosition) {
    StartAt(5);
    app.LastPosition = 7;
    app.TopPane->topRow = 4;
    app.BottomPane->topRow = 3;
    const std::uint8_t* bottomText = app.BottomPane->text.get();
    // Going to the current lesson still reloads: both rows reset and the lower text is a new
    // buffer. LastPosition stays 7 because the lesson does not change, and the bookmark hook runs
    // once.
    EXPECT_EQ(GoToLesson(app, WindowHandle::MainWindow, 5), 0);
    EXPECT_EQ(app.TopPane->topRow, 0);
    EXPECT_EQ(app.BottomPane->topRow, 0);
    EXPECT_NE(app.BottomPane->text.get(), bottomText);  // a fresh copy of the commentary
    EXPECT_EQ(ShownChunk(app.BottomPane.get()), 6);
    EXPECT_EQ(app.LastPosition, 7);
    EXPECT_EQ(bookmarkChecks, 1);
}

TEST_F(NavigationTest, KeepLessonReloadsOnlyTheUpperPane) {
    StartAt(5);
    app.LastPosition = 7;
    app.TopPane->topRow = 4;
    app.BottomPane->topRow = 3;
    const std::uint8_t* topText = app.TopPane->text.get();
    const std::uint8_t* bottomText = app.BottomPane->text.get();
    // kKeepLesson reloads only the upper pane, which gets new text at row 0. The lower pane keeps
    // its text and its row of 3.
    EXPECT_EQ(GoToLesson(app, WindowHandle::MainWindow, kKeepLesson), 0);
    EXPECT_EQ(app.Lesson, 5);
    EXPECT_NE(app.TopPane->text.get(), topText);
    EXPECT_EQ(app.TopPane->topRow, 0);
    EXPECT_EQ(app.BottomPane->text.get(), bottomText);
    EXPECT_EQ(app.BottomPane->topRow, 3);
    EXPECT_EQ(app.LastPosition, 7);
}

TEST_F(NavigationTest, AnArticleChangeRepaintsAndMovesTheBookmarkMark) {
    StartAt(1);
    window.surface.ClearCalls();
    window.scrollInfos.clear();
    StepLesson(app, WindowHandle::MainWindow, kNextArticle);
    // Each step fills at least one rectangle, updates the upper bar and calls the bookmark hook
    // once.
    EXPECT_GT(window.surface.CountOf(DrawOp::FillRect), 0u);  // the upper pane erased
    EXPECT_FALSE(window.scrollInfos[ScrollBarId::Top].empty());
    EXPECT_EQ(bookmarkChecks, 1);
    StepLesson(app, WindowHandle::MainWindow, kNextArticle);
    EXPECT_EQ(bookmarkChecks, 2);
}

TEST_F(NavigationTest, AMissingMainTextChangesNothingAndSaysNothing) {
    // Without chunk 5, stepping from 3 returns 1 and changes nothing: no lesson, text, row,
    // message, drawing or bookmark call.
    const BookWithout book({5});
    StartAt(3);
    app.Resources = book.Table();
    app.LastPosition = 0;
    app.TopPane->topRow = 4;
    const std::uint8_t* topText = app.TopPane->text.get();
    const std::uint8_t* bottomText = app.BottomPane->text.get();
    window.surface.ClearCalls();

    EXPECT_EQ(StepLesson(app, WindowHandle::MainWindow, kNextArticle), 1);
    EXPECT_EQ(app.Lesson, 3);
    EXPECT_EQ(app.TopPane->text.get(), topText);
    EXPECT_EQ(app.TopPane->topRow, 4);
    EXPECT_EQ(app.BottomPane->text.get(), bottomText);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(window.surface.calls.empty());
    EXPECT_EQ(bookmarkChecks, 0);
}

TEST_F(NavigationTest, AMissingCommentaryIsReportedAndTheOldOneStays) {
    // Without chunk 6, the step from 3 still succeeds and shows 5. The lower pane keeps chunk 4,
    // and one warning box owned by the main window reports it.
    const BookWithout book({6});
    StartAt(3);
    app.Resources = book.Table();
    EXPECT_EQ(StepLesson(app, WindowHandle::MainWindow, kNextArticle), 0);
    EXPECT_EQ(app.Lesson, 5);
    EXPECT_EQ(ShownChunk(app.TopPane.get()), 5);
    EXPECT_EQ(ShownChunk(app.BottomPane.get()), 4);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"Resource not found");
    EXPECT_EQ(messages.shown[0].caption, u"Error");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.shown[0].owner, MessageOwner::MainWindow);

    // Called from a dialog, the box belongs to that dialog.
    const WindowHandle dialog{7};
    messages.shown.clear();
    // The same missing chunk, reached through GoToLesson with the dialog handle.
    EXPECT_EQ(GoToLesson(app, dialog, 5), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].owner, dialog);
}

TEST_F(NavigationTest, AMissingMainTextAtStartLeavesThePanesEmptyButSetsTheMarks) {
    // With lesson 7 stored and chunk 7 missing, start-up shows one warning and leaves both panes
    // empty. It still sets the reverse check and calls the bookmark hook once.
    const BookWithout book({7});
    WriteSettingNumber(kLessonValue, 7);
    WriteSettingNumber(kFlagsValue, kDefaultFlags | kFlagReverse);
    app.Resources = book.Table();  // kept through start-up's clearing
    int bookmarkMarks = 0;
    app.Hooks.updateBookmarkCheck = [&](AppState&) { ++bookmarkMarks; };
    Start();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"Resource not found");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(app.TopPane->text, nullptr);
    EXPECT_EQ(app.BottomPane->text, nullptr);  // no commentary either
    EXPECT_TRUE(window.checks[kCmdReverse]);
    EXPECT_EQ(bookmarkMarks, 1);
    // The window stays usable: stepping on loads the next article.
    EXPECT_EQ(StepLesson(app, WindowHandle::MainWindow, kNextArticle), 0);
    // 7 + 2 = 9, with its commentary chunk 10 in the lower pane.
    EXPECT_EQ(ShownChunk(app.TopPane.get()), 9);
    EXPECT_EQ(ShownChunk(app.BottomPane.get()), 10);
}

TEST_F(NavigationTest, MovingAwayAndBackStartsBothPanesAtRowZero) {
    // The stored rows 6 and 4 are restored at start-up. Leaving lesson 9 and coming back starts
    // both panes at row 0.
    WriteSettingNumber(kLastPositionValue, 6);
    WriteSettingNumber(kBottomSectionLastPositionValue, 4);
    StartAt(9);
    EXPECT_EQ(app.TopPane->topRow, 6);
    EXPECT_EQ(app.BottomPane->topRow, 4);
    StepLesson(app, WindowHandle::MainWindow, kNextArticle);
    StepLesson(app, WindowHandle::MainWindow, kPreviousArticle);
    EXPECT_EQ(app.Lesson, 9);
    EXPECT_EQ(app.TopPane->topRow, 0);
    EXPECT_EQ(app.BottomPane->topRow, 0);
}
