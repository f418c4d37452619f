// The search in the started program on the real book: the fake window services, the settings from
// a fresh store, every chunk the program's own.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "search/search_keyboard.h"
#include "search/search_match.h"
#include "search/search_next.h"

namespace {

constexpr std::int32_t kBottomNone = 1;  // BottomSection of "&None"

class SearchBookTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        StoreFaceName();
        ASSERT_EQ(Start(), 0);
        ASSERT_TRUE(app.MainWindow);
        InstallSearchHooks(app);
    }

    // Stores a word typed in reading order as the keyboard would: display order, codes.
    void SetSearch(const std::u16string& word) {
        const std::u16string shown = ReadingToDisplayOrder(word);
        StoreSearchText(shown.c_str(), 1488, app.SearchString);
    }

    bool Again() { return SearchNext(app, WindowHandle::MainWindow); }

    struct Where {
        int lesson;
        int topChunk;
        int bottomChunk;
        bool bottomActive;
        std::uint16_t topRow;
        std::uint16_t bottomRow;
        std::uint16_t hitStart;
        std::uint16_t hitEnd;
        friend bool operator==(const Where&, const Where&) = default;
    };
    Where Now() {
        const TextPane* active = KeyPane(app);
        return Where{app.Lesson,
                     ShownChunk(app.TopPane.get()),
                     ShownChunk(app.BottomPane.get()),
                     active == app.BottomPane.get(),
                     app.TopPane->topRow,
                     app.BottomPane->topRow,
                     active->hitStart,
                     active->hitEnd};
    }

    // The hit's codes in the active pane, read back in reading order as letters.
    std::u16string HitText() {
        const TextPane* pane = KeyPane(app);
        std::u16string out;
        for (int i = pane->hitEnd - 1; i >= pane->hitStart; --i) {
            // Letters with a point inside fold to their plain letter, points to nothing.
            const std::int32_t letter = SearchFold(pane->text[i]);
            if (letter >= 224 && letter <= 250) out += char16_t(0x05D0 + letter - 224);
        }
        return out;
    }
};

TEST_F(SearchBookTest, AWordThatOccursOnceIsFoundAgainByEverySearchAgain) {
    // Genesis 3:8, article 3 (chunk 5); the search starts at the top of article 1.
    SetSearch(u"ויתחבא");
    ASSERT_EQ(app.Lesson, 1);
    ASSERT_TRUE(Again());
    const Where first = Now();
    EXPECT_EQ(first.lesson, 5);
    EXPECT_EQ(first.topChunk, 5);
    EXPECT_EQ(first.bottomChunk, 6);
    EXPECT_FALSE(first.bottomActive);
    EXPECT_EQ(HitText(), u"ויתחבא");
    EXPECT_NE(first.hitEnd, 0);
    // Through Search Again and Enter, as the user gives them.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(HandleCommand(app, kCmdSearchAgain));
        EXPECT_EQ(Now(), first) << "search again " << i;
        ASSERT_EQ(HandleKeyDown(app, kVkReturn), 0);
        EXPECT_EQ(Now(), first) << "enter " << i;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SearchBookTest, AHitInAnotherArticlesCommentaryShowsThatArticleAndItsCommentary) {
    SetSearch(u"פסיפס");  // commentary 10, chunk 20
    ASSERT_TRUE(Again());
    const Where w = Now();
    EXPECT_EQ(w.lesson, 19);
    EXPECT_EQ(w.topChunk, 19);
    EXPECT_EQ(w.topRow, 0);
    EXPECT_EQ(w.bottomChunk, 20);
    EXPECT_TRUE(w.bottomActive);
    EXPECT_EQ(app.ActiveScrollBar, app.BottomScrollBar);
    EXPECT_EQ(HitText(), u"פסיפס");
    // The hit's line is the lower pane's top line (or the pane is at its end).
    const TextPane& bottom = *app.BottomPane;
    EXPECT_TRUE(bottom.topRow == bottom.maxTopRow || bottom.topRow > 0);
}

TEST_F(SearchBookTest, AHitInTheSameArticlesCommentaryKeepsTheArticle) {
    app.TopPane->topRow = 3;
    SetSearch(u"מגדלור");  // commentary 1, chunk 2
    ASSERT_TRUE(Again());
    const Where w = Now();
    EXPECT_EQ(w.lesson, 1);
    EXPECT_EQ(w.topChunk, 1);
    EXPECT_EQ(w.topRow, 3);  // the upper pane stays
    EXPECT_EQ(w.bottomChunk, 2);
    EXPECT_TRUE(w.bottomActive);
    EXPECT_EQ(HitText(), u"מגדלור");
}

TEST_F(SearchBookTest, NotFoundLeavesEverythingAsItWas) {
    SetSearch(u"פסיפס");
    ASSERT_TRUE(Again());
    const Where before = Now();
    SetSearch(u"קקקקק");
    EXPECT_FALSE(Again());
    EXPECT_EQ(Now(), before);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"Not Found!");
    EXPECT_EQ(messages.shown[0].caption, u"Kelvane (Orlimet)");
}

TEST_F(SearchBookTest, AnEmptySearchStringDoesNothing) {
    app.SearchString[0] = 0;
    const Where before = Now();
    EXPECT_FALSE(Again());
    ASSERT_TRUE(HandleCommand(app, kCmdSearchAgain));
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SearchBookTest, WithTheLowerPaneHiddenNoCommentaryIsSearched) {
    SetBottomFraction(app, kBottomNone);
    SetSearch(u"מגדלור");  // only in a commentary
    EXPECT_FALSE(Again());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(app.Lesson, 1);
}

TEST_F(SearchBookTest, AHiddenLowerPaneThatIsActiveStillEndsThePass) {
    app.ActivePane = app.BottomPane.get();
    SetBottomFraction(app, kBottomNone);
    SetSearch(u"קקקקק");
    EXPECT_FALSE(Again());
    EXPECT_EQ(messages.shown.size(), 1u);
    SetSearch(u"ויתחבא");
    ASSERT_TRUE(Again());
    EXPECT_EQ(app.Lesson, 5);
    EXPECT_FALSE(Now().bottomActive);
}

TEST_F(SearchBookTest, SuccessiveSearchesWalkAWordsOccurrencesInReadingOrder) {
    // "אשר" occurs in every article: the hits move on and never repeat until the pass is round.
    SetSearch(u"אשר");
    std::vector<std::pair<int, std::uint16_t>> seen;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(Again());
        const std::pair<int, std::uint16_t> at{app.Lesson * 2 + (Now().bottomActive ? 1 : 0),
                                               KeyPane(app)->hitEnd};
        EXPECT_EQ(std::count(seen.begin(), seen.end(), at), 0) << "hit " << i;
        EXPECT_EQ(HitText(), u"אשר");
        seen.push_back(at);
    }
}

TEST_F(SearchBookTest, SuccessiveSearchesForOneLetterMoveOnInReadingOrder) {
    // Reading order: records one after another, inside a record from high offsets to low.
    SetSearch(u"א");
    std::pair<int, int> last{-1, 0};
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Again());
        ASSERT_EQ(app.Lesson, 1);
        ASSERT_FALSE(Now().bottomActive);
        const TextPane& pane = *app.TopPane;
        const RecordSpanList spans = SplitRecords(pane.text.get(), pane.textLength);
        int record = 0;
        for (const RecordSpan* span = spans.get(); span && span->end < pane.hitStart;
             span = span->next.get())
            ++record;
        const std::pair<int, int> at{record, -int(pane.hitEnd)};
        EXPECT_LT(last, at) << "hit " << i;
        EXPECT_EQ(HitText(), u"א");
        last = at;
    }
}

TEST_F(SearchBookTest, AnActivePaneWithoutTextStartsTheWalkAtOnce) {
    // The first article's title and its commentary's title both hold the word; with no text in
    // the upper pane the commentary, next in the walk, gives the hit.
    LayoutPane(app.TopPane.get(), Owned<std::uint8_t>(), 0);
    SetSearch(u"בראשית");
    ASSERT_TRUE(Again());
    EXPECT_EQ(app.Lesson, 1);
    EXPECT_TRUE(Now().bottomActive);
    EXPECT_EQ(ShownChunk(app.BottomPane.get()), 2);
}

TEST_F(SearchBookTest, TheHitIsHighlightedAndTheBannerDrawnLast) {
    SetSearch(u"ויתחבא");
    window.surface.ClearCalls();
    ASSERT_TRUE(Again());
    const std::vector<DrawCall>& calls = window.surface.calls;
    // The banner's red-on-yellow title is the last text drawn, after five frames.
    const auto lastText = std::find_if(calls.rbegin(), calls.rend(),
                                       [](const DrawCall& c) { return c.op == DrawOp::DrawText; });
    ASSERT_NE(lastText, calls.rend());
    EXPECT_EQ(lastText->textColour, RGB(255, 0, 0));
    EXPECT_EQ(lastText->bkColour, RGB(255, 255, 0));
    // The last outlines drawn are the banner's frames, from the outside in.
    const std::vector<DrawCall> frames = window.surface.CallsOf(DrawOp::Rectangle);
    ASSERT_GE(frames.size(), 5u);
    const Colour pens[] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255),
                           RGB(0, 0, 255)};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(frames[frames.size() - 5 + i].penColour, pens[i]) << i;
    // The hit is highlighted (a yellow fill behind it) before the banner's own yellow fill.
    const auto yellowFills = std::count_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return c.op == DrawOp::FillRect && c.colour == RGB(255, 255, 0);
    });
    EXPECT_GE(yellowFills, 2);
}

}  // namespace
