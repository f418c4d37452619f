// The search in the started program on the real book: the fake window services, the settings from
// a fresh store, every chunk the program's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "app_fixture.h"
#include "book_source_records.h"
#include "search/search_keyboard.h"
#include "search/search_match.h"
#include "search/search_next.h"
#include "search_fixture.h"
#include "textpane/layout.h"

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

// Verse records as the genealogies have them: each record's first word, its verse number, stands
// in a column of its own. Written in reading order with the letter codes 'a' to '{'; a
// right-to-left record stores them reversed. Records 0, 2, 4 are numbered "c", records 1, 3, 5
// "kh"; the bodies hold neither letter, and plain paragraphs after them give the pane rows to
// scroll over.
const char* const kVerseRecords[] = {"c mnop qrs", "kh mno pqr", "c mnp rst",
                                     "kh mxy zst", "c mop rsx",  "kh mqr stx"};
constexpr std::uint8_t kColumnIndent = 0x40;

std::string StoredOrder(std::string reading) {
    std::reverse(reading.begin(), reading.end());
    return reading;
}

struct ColumnHitCase {
    const char* pattern;   // in reading order
    std::uint16_t length;  // codes the hit takes from the first word on, in reading order
    int records[3];        // the records of the first search and two Search Agains
};

class ColumnHitTest : public SearchBookTest, public ::testing::WithParamInterface<ColumnHitCase> {
  protected:
    void SetUp() override {
        SearchBookTest::SetUp();
        std::vector<std::string> records;
        for (const char* verse : kVerseRecords)
            records.push_back(Rec(StoredOrder(verse), kPlainPara, kColumnIndent));
        for (int i = 0; i < 12; ++i) records.push_back(Rec("stuvw xyz"));
        const std::vector<std::uint8_t> bytes = Chunk(records);
        Owned<std::uint8_t> text = TryAllocateArray<std::uint8_t>(bytes.size());
        std::memcpy(text.get(), bytes.data(), bytes.size());
        ASSERT_EQ(LayoutPane(app.TopPane.get(), std::move(text), bytes.size()), kLayoutOk);
        app.TopPane->topRow = 0;
        app.ActivePane = app.TopPane.get();
        // One line and its gap row per record, so record i's line is row 2i.
        ASSERT_EQ(app.TopPane->lineCount, 18);
        ASSERT_GE(app.TopPane->maxTopRow, 8);
        std::size_t at = 0;
        for (const std::string& r : records) {
            recordEnds.push_back(std::uint16_t(at + r.size() - 1));
            at += r.size();
        }
    }
    void SetPattern(const char* reading) {
        const std::string stored = StoredOrder(reading);
        std::memset(app.SearchString, 0, sizeof app.SearchString);
        std::memcpy(app.SearchString, stored.data(), stored.size());
    }
    std::vector<std::uint16_t> recordEnds;  // offset of each record's NUL
};

TEST_P(ColumnHitTest, AHitInAVerseNumberIsScrolledToAndSearchAgainMovesOn) {
    const ColumnHitCase& c = GetParam();
    SetPattern(c.pattern);
    const std::uint8_t* fixture = app.TopPane->text.get();
    const TextPane& pane = *app.TopPane;
    for (int step = 0; step < 3; ++step) {
        const int record = c.records[step];
        window.surface.ClearCalls();
        ASSERT_TRUE(Again()) << "step " << step;
        ASSERT_EQ(pane.text.get(), fixture) << "step " << step;  // found in place, no walk
        EXPECT_EQ(KeyPane(app), app.TopPane.get());
        // The hit begins with the verse number, the record's last stored codes.
        EXPECT_EQ(pane.hitEnd, recordEnds[std::size_t(record)]) << "step " << step;
        EXPECT_EQ(pane.hitStart, recordEnds[std::size_t(record)] - c.length) << "step " << step;
        EXPECT_EQ(pane.topRow, std::min<int>(2 * record, pane.maxTopRow)) << "step " << step;
        // The verse number is drawn in the hit's colours (as much of it as its column shows).
        const std::u16string number = record % 2 == 0 ? u"\u05D2" : u"\u05D7\u05DA";
        std::u16string highlighted;
        for (const DrawCall& call : window.surface.calls) {
            if ((call.op == DrawOp::DrawText || call.op == DrawOp::ExtTextOut) &&
                call.textColour == kDayPalette.hitText && call.bkColour == kDayPalette.hitFill)
                highlighted += call.text;
        }
        EXPECT_NE(highlighted.find_first_of(number), std::u16string::npos) << "step " << step;
    }
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(VerseNumbers, ColumnHitTest,
                         ::testing::Values(ColumnHitCase{"c", 1, {0, 2, 4}},
                                           ColumnHitCase{"kh", 2, {1, 3, 5}},
                                           ColumnHitCase{"kh m", 4, {1, 3, 5}},
                                           ColumnHitCase{"k?", 2, {1, 3, 5}},
                                           ColumnHitCase{"k*m", 4, {1, 3, 5}}));

// How often a letter stands in the book's source text, counted over the records of every
// article and commentary (the index is not searched).
int SourceCount(const std::string& letter) {
    int count = 0;
    for (int article = 1; article <= 24; ++article) {
        char number[3];
        std::snprintf(number, sizeof number, "%02d", article);
        const std::string dir = BOOK_SOURCE_DIR;
        for (const auto& [file, chunk] :
             {std::pair{dir + "/main-" + number + ".txt", 2 * article - 1},
              std::pair{dir + "/commentary-" + number + ".txt", 2 * article}}) {
            for (const std::string& record : SourceRecords(file, chunk))
                for (std::size_t at = record.find(letter); at != std::string::npos;
                     at = record.find(letter, at + letter.size()))
                    ++count;
        }
    }
    return count;
}

TEST_F(SearchBookTest, SearchAgainForOneLetterVisitsEveryHitInTheBookOnce) {
    // Bet, with and without its dagesh, in every verse number, title and record of the book.
    const int expected = SourceCount("\u05D1") + SourceCount("\uFB31");
    ASSERT_GT(expected, 1000);
    SetSearch(u"ב");
    std::set<std::pair<int, std::uint16_t>> seen;
    std::pair<int, std::uint16_t> first{0, 0};
    for (int i = 0; i <= expected + 1; ++i) {
        ASSERT_TRUE(Again());
        const TextPane& pane = *KeyPane(app);
        const std::pair<int, std::uint16_t> at{app.Lesson + (Now().bottomActive ? 1 : 0),
                                               pane.hitEnd};
        if (i == 0) first = at;
        if (i > 0 && at == first) break;
        ASSERT_TRUE(seen.insert(at).second)
            << "hit " << i << " in chunk " << at.first << " at " << at.second << " again";
        // The hit's line is the top line, unless the pane stands at its last page.
        if (pane.topRow != pane.maxTopRow) {
            std::uint32_t row = 0;
            std::int32_t line = 0;
            while (row < pane.topRow) row += std::uint32_t(RowsOf(pane.lines[line++]));
            ASSERT_LE(pane.lines[line].start, pane.hitEnd - 1) << "hit " << i;
            ASSERT_GE(LineShownEnd(pane, pane.lines[line]), pane.hitEnd - 1u) << "hit " << i;
        }
    }
    EXPECT_EQ(int(seen.size()), expected);
    EXPECT_TRUE(messages.shown.empty());
}

// The index of the line that holds offset, or -1.
std::int32_t LineOf(const TextPane& pane, std::uint32_t offset) {
    for (std::int32_t i = 0; i < pane.lineCount; ++i) {
        if (pane.lines[i].start <= offset && LineShownEnd(pane, pane.lines[i]) >= offset) return i;
    }
    return -1;
}

TEST_F(SearchBookTest, AfterScrollingByHandToTheLastPageSearchAgainGoesOnFromThere) {
    SetSearch(u"אשר");
    ASSERT_TRUE(Again());
    ASSERT_EQ(app.Lesson, 1);
    TextPane& pane = *app.TopPane;
    ASSERT_EQ(KeyPane(app), &pane);
    ASSERT_LT(pane.topRow, pane.maxTopRow);
    const std::uint16_t previous = pane.hitEnd;
    while (pane.topRow < pane.maxTopRow) ASSERT_EQ(HandleKeyDown(app, kVkNext), 0);
    // The last page's top line lies below the hit.
    std::uint32_t row = 0;
    std::int32_t topLine = 0;
    while (row < pane.topRow) row += std::uint32_t(RowsOf(pane.lines[topLine++]));
    ASSERT_LT(LineOf(pane, previous - 1), topLine);

    ASSERT_TRUE(HandleCommand(app, kCmdSearchAgain));
    // The last verse holds the word: the next hit is on the last page, not the one after the
    // previous hit higher up.
    EXPECT_EQ(app.Lesson, 1);
    ASSERT_EQ(KeyPane(app), &pane);
    EXPECT_EQ(pane.topRow, pane.maxTopRow);
    EXPECT_GE(LineOf(pane, pane.hitEnd - 1), topLine);
}

}  // namespace
