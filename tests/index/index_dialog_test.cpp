// The "Choose Section" dialog's logic on the fixed-metrics surface with a recording window, and
// the bookmarks section it puts at the head of the index.
#include "index/index_dialog.h"

#include "app/desktop_keys.h"
#include "app/event_codes.h"
#include "index/bookmark_section.h"
#include "index/index_focus.h"
#include "index/index_load.h"
#include "index_fixture.h"

namespace {

class RecordingDialogWindow : public IndexDialogWindow {
  public:
    Rect ClientRect() override { return client; }
    std::int32_t VerticalScrollBarWidth() override { return 10; }
    void SetScrollInfo(const ScrollBarInfo& info) override { bar = info; }
    void MoveWindow(std::int32_t width, std::int32_t height) override {
        moves.push_back({width, height});
    }
    void EndDialog(std::int32_t code) override { ended.push_back(code); }

    Rect client{0, 0, 210, 100};
    ScrollBarInfo bar{-1, -1, -1};
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    std::vector<std::int32_t> ended;
};

// Lessons in list order, from a buffer of bookmark records.
std::vector<std::uint16_t> Ids(const IndexRecords& records) {
    std::vector<std::uint16_t> ids;
    IndexEntry entry;
    for (std::size_t at = 0; ReadIndexEntry(records.bytes.get(), records.size, at, &entry);
         at = entry.Next())
        ids.push_back(entry.id);
    return ids;
}

void SetBookmarks(AppState& app, std::vector<std::uint16_t> lessons) {
    app.BookmarkList = TryAllocateArray<std::uint16_t>(lessons.size() + 1);
    std::copy(lessons.begin(), lessons.end(), app.BookmarkList.get());
    app.BookmarkList[lessons.size()] = 0;
    app.BookmarkCount = static_cast<std::uint16_t>(lessons.size());
}

class IndexDialogTest : public IndexListTest {
  protected:
    // The dialog opened on lesson 9 over a book of 24 entries (the program's own test book has no
    // index, so the list is given the records once it exists).
    void Open(int entries = 24) {
        app.DialogWidth = 210;
        app.DialogHeight = 100;
        IndexDialogInit(state, app, window, &surface, 9, PaneSettings{});
        ASSERT_TRUE(state.list);
        state.list->boxes = {&plus, &minus, &page};
        LayoutIndexList(state.list.get(), MakeRecords(BookEntries(entries)), true);
        IndexDialogSize(state, 200, 100);
    }

    AppState app;
    RecordingDialogWindow window;
    IndexDialogState state;
};

TEST_F(IndexDialogTest, OpensAtTheHeadAtFullSizeWithTheBarInStep) {
    Open();
    EXPECT_EQ(state.result, 9);
    EXPECT_EQ(window.moves, (std::vector<std::pair<std::int32_t, std::int32_t>>{{210, 100}}));
    EXPECT_EQ(state.client.right, 200);  // the scroll bar's width taken off
    EXPECT_EQ(state.list->topLine, 0);
    EXPECT_EQ(state.list->maxTop, 18);
    EXPECT_EQ(window.bar.maximum, 18);
    EXPECT_EQ(window.bar.position, 0);
    EXPECT_EQ(state.list->drawnCount, 6);
}

TEST_F(IndexDialogTest, PageKeysMoveOneLineAndTheBarByPagesOfWhatWasDrawn) {
    Open();
    const struct {
        std::uint32_t key;
        int topLine;
    } keys[] = {{kVkNext, 1}, {kVkNext, 2}, {kVkPrior, 1}, {kVkPrior, 0}, {kVkPrior, 0}};
    for (const auto& k : keys) {
        EXPECT_TRUE(IndexDialogKeyDown(state, k.key));
        EXPECT_EQ(state.list->topLine, k.topLine);
        EXPECT_EQ(window.bar.position, k.topLine);
    }
    EXPECT_FALSE(IndexDialogKeyDown(state, kVkLeft));
    IndexDialogVScroll(state, kSbPageDown, 0);
    EXPECT_EQ(state.list->topLine, 6);
    IndexDialogVScroll(state, kSbThumbTrack, 500);
    EXPECT_EQ(state.list->topLine, 18);
    EXPECT_EQ(window.bar.position, 18);
    IndexDialogVScroll(state, kSbTop, 0);
    EXPECT_EQ(window.bar.position, 0);
}

TEST_F(IndexDialogTest, ArrowKeysMoveAFramedFocusIntoViewAndEnterChoosesItsLesson) {
    Open();
    // Until a key gives the list a focus it is drawn as ever, without a frame.
    EXPECT_EQ(surface.CountOf(DrawOp::Rectangle), 0u);
    EXPECT_FALSE(IndexDialogKeyDown(state, kVkReturn));
    const struct {
        std::uint32_t key;
        std::uint16_t lesson;  // of the focused item
        int topLine;
        std::int32_t frameTop;  // of the frame drawn last
    } keys[] = {
        {kVkDown, 9, 0, 64},  // the first key shows the focus on the lesson opened with
        {kVkDown, 11, 0, 80}, {kVkDown, 13, 1, 80},  // scrolled one line to show it whole
        {kVkUp, 11, 1, 64},   {kVkUp, 9, 1, 48},    {kVkUp, 7, 1, 32}, {kVkUp, 5, 1, 16},
        {kVkUp, 3, 1, 0},     {kVkUp, 1, 0, 0},     {kVkUp, 1, 0, 0},  // the head: it stays
    };
    for (const auto& k : keys) {
        surface.ClearCalls();
        EXPECT_TRUE(IndexDialogKeyDown(state, k.key));
        const std::vector<IndexItem> items = ShownIndexItems(*state.list);
        const int focused = FocusedIndexItem(*state.list, items);
        ASSERT_GE(focused, 0);
        EXPECT_EQ(items[focused].id & kIdNumber, k.lesson);
        EXPECT_EQ(state.list->topLine, k.topLine) << k.lesson;
        EXPECT_EQ(window.bar.position, k.topLine);
        const std::vector<DrawCall> frames = surface.CallsOf(DrawOp::Rectangle);
        ASSERT_FALSE(frames.empty()) << k.lesson;
        EXPECT_EQ(frames.back().rect.top, k.frameTop) << k.lesson;
        EXPECT_EQ(frames.back().rect.bottom, k.frameTop + kLine) << k.lesson;
        EXPECT_FALSE(frames.back().brushColour);  // a frame, not a fill
    }
    EXPECT_TRUE(window.ended.empty());
    for (int i = 0; i < 3; ++i) IndexDialogKeyDown(state, kVkDown);
    EXPECT_TRUE(IndexDialogKeyDown(state, kVkReturn));
    EXPECT_EQ(state.result, 7);
    EXPECT_EQ(window.ended, std::vector<std::int32_t>{kDialogOk});
}

TEST_F(IndexDialogTest, LeftRightSpaceAndEnterCollapseAndExpandTheFocusedHeading) {
    Open();
    LayoutIndexList(state.list.get(), MakeRecords([] {
                        std::vector<Record> r{{0x8877, 0xC1, 1, "jiyu"}, {0x4005, 0x81, 2, "pc"}};
                        for (const Record& e : BookEntries(24)) r.push_back(e);
                        return r;
                    }()),
                    true);
    IndexDialogSize(state, 200, 100);
    const std::vector<IndexItem> all = ShownIndexItems(*state.list);
    ASSERT_EQ(all.size(), 26u);
    EXPECT_TRUE(all[0].heading && all[0].expanded && !all[0].bookmark);
    EXPECT_TRUE(all[1].bookmark);  // the bookmark of lesson 5 in the section at the head
    EXPECT_EQ(all[1].level, 2);
    EXPECT_FALSE(all[4].bookmark);  // the book's own entry for lesson 5
    EXPECT_EQ(all[4].id, 0x4005);
    EXPECT_EQ(all[1].title, all[4].title);
    EXPECT_FALSE(all[1].title.empty());

    IndexDialogKeyDown(state, kVkDown);  // the focus on lesson 9
    for (int i = 0; i < 6; ++i) IndexDialogKeyDown(state, kVkUp);
    const struct {
        std::uint32_t key;
        std::uint16_t shown;  // lines shown after it
    } keys[] = {{kVkLeft, 25},  {kVkLeft, 25},  {kVkRight, 26}, {kVkRight, 26},
                {kVkSpace, 25}, {kVkSpace, 26}, {kVkReturn, 25}};
    for (const auto& k : keys) {
        EXPECT_TRUE(IndexDialogKeyDown(state, k.key)) << k.key;
        EXPECT_EQ(state.list->shownCount, k.shown) << k.key;
        EXPECT_EQ(window.bar.maximum, k.shown - 6) << k.key;
    }
    // Collapsed, the section hides its bookmarks.
    const std::vector<IndexItem> collapsed = ShownIndexItems(*state.list);
    ASSERT_EQ(collapsed.size(), 25u);
    EXPECT_FALSE(collapsed[0].expanded);
    EXPECT_FALSE(collapsed[1].bookmark);
    EXPECT_TRUE(window.ended.empty());  // Enter on a heading only toggles it
}

TEST_F(IndexDialogTest, AResizeThatFitsEverythingGoesBackToTheHead) {
    Open(5);
    state.list->topLine = 3;
    IndexDialogSize(state, 200, 100);
    EXPECT_EQ(state.list->maxTop, 0);
    EXPECT_EQ(state.list->topLine, 0);
    EXPECT_EQ(window.bar.maximum, 0);
}

TEST_F(IndexDialogTest, AResizeKeepsTheTopLineWithinTheNewRangeAndFillsThePage) {
    const struct {
        int entries;
        std::uint16_t topLine;  // before the resize
        std::int32_t height;    // the new client height
        std::uint16_t maxTop;   // at that height
        std::uint16_t topLineAfter;
    } cases[] = {
        {24, 13, 304, 5, 5},  // grown while scrolled down: held at the new end
        {24, 18, 200, 12, 12}, {24, 3, 304, 5, 3},    // within the new range: stays
        {24, 13, 100, 18, 13}, {24, 13, 60, 21, 13},  // shrunk: stays
        {5, 3, 100, 0, 0},                            // everything fits: back to the head
    };
    for (const auto& c : cases) {
        Open(c.entries);
        state.list->topLine = c.topLine;
        window.client.bottom = c.height;
        IndexDialogSize(state, 200, c.height);
        const std::string label = std::to_string(c.entries) + " entries, topLine " +
                                  std::to_string(c.topLine) + ", height " +
                                  std::to_string(c.height);
        EXPECT_EQ(state.list->maxTop, c.maxTop) << label;
        EXPECT_EQ(state.list->topLine, c.topLineAfter) << label;
        EXPECT_EQ(window.bar.maximum, c.maxTop) << label;
        EXPECT_EQ(window.bar.position, c.topLineAfter) << label;
        // The page holds every shown line from topLine on that fits: no blank rows at its end.
        const int fitting = c.entries - c.maxTop;
        EXPECT_EQ(state.list->drawnCount, std::min(fitting, c.entries - c.topLineAfter)) << label;
    }
}

TEST_F(IndexDialogTest, ATapOnAnEntryChoosesItOkKeepsTheLessonCancelGivesZero) {
    Open();
    IndexDialogTap(state, 180, 20);  // the second line: lesson 3
    EXPECT_EQ(state.result, 3);
    EXPECT_EQ(window.ended, std::vector<std::int32_t>{kDialogOk});

    Open();
    IndexDialogTap(state, 10, 20);  // left of every text: nothing
    IndexDialogCommand(state, kDialogOk);
    EXPECT_EQ(state.result, 9);

    Open();
    IndexDialogCommand(state, kDialogCancel);
    EXPECT_EQ(state.result, 0);
    EXPECT_EQ(window.ended.back(), kDialogCancel);
}

TEST_F(IndexDialogTest, ATapOnAHeadingTogglesItAndUpdatesTheBar) {
    Open();
    LayoutIndexList(state.list.get(), MakeRecords([] {
                        std::vector<Record> r{{0x8877, 0xC1, 1, "jiyu"}};
                        for (const Record& e : BookEntries(24)) r.push_back(e);
                        return r;
                    }()),
                    true);
    IndexDialogSize(state, 200, 100);
    ASSERT_EQ(window.bar.maximum, 19);
    IndexDialogTap(state, 190, 5);
    EXPECT_TRUE(window.ended.empty());
    EXPECT_EQ(state.list->shownCount, 1);
    EXPECT_EQ(window.bar.maximum, 0);
}

TEST_F(IndexDialogTest, OnceMemoryRanOutTheDialogDrawsAndAnswersNothingMore) {
    Open();
    // The program's out-of-memory path: ShutDown has run and released the box pictures.
    SetOutOfMemoryHandler([this] { app.ShutDownRan = true; });
    surface.ClearCalls();
    InjectAllocationFailure(1, true);
    IndexDialogSize(state, 150, 100);
    InjectAllocationFailure(0);
    SetOutOfMemoryHandler(nullptr);
    EXPECT_TRUE(app.ShutDownRan);
    EXPECT_EQ(surface.CountOf(DrawOp::BitBlt), 0u);
    EXPECT_EQ(surface.CountOf(DrawOp::DrawText), 0u);
    EXPECT_FALSE(IndexDialogKeyDown(state, kVkDown));
    IndexDialogTap(state, 180, 20);
    EXPECT_TRUE(window.ended.empty());
}

TEST(BookmarkSectionTest, BookmarksHeadTheIndexInTheOrderAdded) {
    AppState app;
    SetBookmarks(app, {5, 1, 47, 7});  // 7 is not in this index: no entry
    std::vector<Record> book = BookEntries(3);
    book.push_back({0x402F, 0x81, 1, "zz"});
    const IndexRecords index = MakeRecords(book);

    const IndexRecords section = BuildBookmarkSection(app, index);
    EXPECT_EQ(Ids(section), (std::vector<std::uint16_t>{0x8877, 0x4005, 0x4001, 0x402F}));
    const std::uint8_t* bytes = section.bytes.get();
    // The heading: 77 88 C1 01 "jiyu" 00; the first entry: 05 40 81 02, lesson 5's title.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 9),
              (std::vector<std::uint8_t>{0x77, 0x88, 0xC1, 1, 'j', 'i', 'y', 'u', 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes + 9, bytes + 16),
              (std::vector<std::uint8_t>{0x05, 0x40, 0x81, 2, 'c', 'p', 0}));

    IndexRecords joined = PrependBookmarks(app, MakeRecords(book));
    EXPECT_EQ(Ids(joined), (std::vector<std::uint16_t>{0x8877, 0x4005, 0x4001, 0x402F, 0x4001,
                                                       0x4003, 0x4005, 0x402F}));
    // Nothing read past the end: the records and a five-byte terminator.
    EXPECT_EQ(joined.size, IndexRecordsLength(joined.bytes.get(), joined.size) + 5);

    // Without bookmarks (none, or a list holding just its 0) the index is used alone.
    SetBookmarks(app, {});
    EXPECT_EQ(Ids(PrependBookmarks(app, MakeRecords(book))), Ids(index));
    app.BookmarkList.reset();
    EXPECT_EQ(Ids(PrependBookmarks(app, MakeRecords(book))), Ids(index));
}

TEST(BookmarkSectionTest, WithoutAnIndexChunkTheListShowsTheHeadingAlone) {
    AppState app;  // the program's test book, which has no index chunk
    SetBookmarks(app, {5, 1});
    TestSurface surface;
    const Rect rect{0, 0, 200, 100};
    IndexListHandle list = LoadIndex(app, &surface, &rect, PaneSettings{}, 5);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lineCount, 1);
    EXPECT_EQ(list->lines[0].id, 0x8877);
    EXPECT_EQ(HitTestIndex(list.get(), 150, 40), kHitBelowLines);

    // No bookmarks either: an empty list that paints nothing and answers no tap.
    app.BookmarkList.reset();
    app.BookmarkCount = 0;
    list = LoadIndex(app, &surface, &rect, PaneSettings{}, 5);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lineCount, 0);
    EXPECT_EQ(PaintIndexList(list.get(), true), -1);
    EXPECT_EQ(HitTestIndex(list.get(), 150, 5), 0);
}

}  // namespace
