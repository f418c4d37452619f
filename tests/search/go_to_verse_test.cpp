// Go to Verse in the started program on the real book: what a typed reference finds or says, and
// the verse shown at the top of the upper pane, highlighted as a search hit.

#include "search/go_to_verse.h"

#include <gtest/gtest.h>

#include "app/history.h"
#include "app_fixture.h"
#include "search/search_match.h"
#include "textpane/layout.h"

namespace {

struct LookUpCase {
    const char* name;
    std::u16string typed;
    int chapter;  // 0: a message instead
    int verse;
    std::u16string message;
};

class VerseLookUp : public testing::TestWithParam<LookUpCase> {};

TEST_P(VerseLookUp, FindsThePlaceOrSaysWhyNot) {
    const LookUpCase& c = GetParam();
    const VerseLookup found = LookUpVerse(kProgramVerses, c.typed);
    if (c.chapter == 0) {
        EXPECT_EQ(found.place, nullptr);
        EXPECT_EQ(found.message, c.message);
        return;
    }
    ASSERT_NE(found.place, nullptr) << std::string(found.message.begin(), found.message.end());
    EXPECT_EQ(found.place->chapter, c.chapter);
    EXPECT_EQ(found.place->verse, c.verse);
    EXPECT_TRUE(found.message.empty());
}

const std::u16string kHowToType =
    u"Type a chapter and verse, such as 12:1, 12 1 or \u05D9\u05D1:\u05D0, or a chapter alone, "
    u"such as 12.";

INSTANTIATE_TEST_SUITE_P(
    Cases, VerseLookUp,
    testing::Values(
        LookUpCase{"first_verse", u"1:1", 1, 1, {}},
        LookUpCase{"chapter_alone_is_its_first_verse", u"12", 12, 1, {}},
        LookUpCase{"hebrew", u"\u05D9\u05D1 \u05D0", 12, 1, {}},
        LookUpCase{"last_verse_of_a_chapter", u"12:20", 12, 20, {}},
        LookUpCase{"second_chapter_of_the_last_article", u"\u05DB\u05D4:\u05DC\u05D3", 25, 34, {}},
        LookUpCase{"chapter_beyond_the_book", u"26:1", 0, 0,
                   u"There is no chapter 26 in this book: it holds chapters 1 to 25."},
        LookUpCase{"verse_beyond_the_chapter", u"12:99", 0, 0,
                   u"Chapter 12 has verses 1 to 20: there is no verse 99."},
        LookUpCase{"verse_beyond_in_hebrew", u"\u05D9\u05D1:\u05DB\u05D0", 0, 0,
                   u"Chapter 12 has verses 1 to 20: there is no verse 21."},
        LookUpCase{"not_a_reference", u"xyz", 0, 0, kHowToType},
        LookUpCase{"empty", u"", 0, 0, kHowToType}),
    [](const testing::TestParamInfo<LookUpCase>& info) { return std::string(info.param.name); });

class GoToVerseTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        StoreFaceName();
        ASSERT_EQ(Start(), 0);
        ASSERT_TRUE(app.MainWindow);
    }

    // The row of the line that holds offset, by the pane's own lines.
    static std::uint32_t RowOf(const TextPane& pane, std::uint16_t offset) {
        std::uint32_t rows = 0;
        for (std::int32_t i = 0; i < pane.lineCount; ++i) {
            const LineEntry& line = pane.lines[i];
            if (line.start <= offset && LineShownEnd(pane, line) >= offset) return rows;
            rows += std::uint32_t(RowsOf(line));
        }
        ADD_FAILURE() << "no line holds " << offset;
        return 0;
    }

    // The highlighted codes, read in reading order as plain letters and spaces.
    std::u16string Highlighted() const {
        const TextPane& pane = *app.TopPane;
        std::u16string out;
        for (int i = pane.hitEnd - 1; i >= pane.hitStart; --i) {
            const std::int32_t letter = SearchFold(pane.text[i]);
            if (letter >= 224 && letter <= 250) out += char16_t(0x05D0 + letter - 224);
            if (letter == ' ') out += u' ';
        }
        return out;
    }

    void Show(std::u16string_view typed) {
        const VerseLookup found = LookUpVerse(kProgramVerses, typed);
        ASSERT_NE(found.place, nullptr);
        ASSERT_TRUE(ShowVerse(app, WindowHandle::MainWindow, *found.place));
    }
};

TEST_F(GoToVerseTest, TheVerseOpensItsArticleWithItsLineOnTopHighlighted) {
    struct Case {
        std::u16string typed;
        int lesson;
        std::u16string opening;  // the verse's first words, unpointed
    } cases[] = {
        // Genesis 12:1 stands below the article's title and centred line.
        {u"12:1", 23, u"\u05D5\u05D9\u05D0\u05DE\u05E8 \u05D9\u05D4\u05D5\u05D4 "},
        // 25:1 is far down article 24, after all of chapter 24.
        {u"25:1", 47, u"\u05D5\u05D9\u05E1\u05E3 \u05D0\u05D1\u05E8\u05D4\u05DD "},
        // A verse in a column record, led by its number.
        {u"5:3", 9, u"\u05D2 \u05D5\u05D9\u05D7\u05D9 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        Show(c.typed);
        const TextPane& top = *app.TopPane;
        EXPECT_EQ(app.Lesson, c.lesson);
        EXPECT_EQ(app.ActivePane, app.TopPane.get());
        const VersePlace& place = *LookUpVerse(kProgramVerses, c.typed).place;
        EXPECT_EQ(top.hitStart, place.lowest);
        EXPECT_EQ(top.hitEnd, place.first + 1);
        const std::uint32_t row = RowOf(top, place.first);
        EXPECT_EQ(top.topRow, std::min<std::uint32_t>(row, top.maxTopRow));
        EXPECT_TRUE(Highlighted().starts_with(c.opening));
        // The whole verse and no more: it ends with its last letter, not the next verse's space.
        EXPECT_NE(Highlighted().back(), u' ');
    }
    EXPECT_GT(app.TopPane->topRow, 0);  // 5:3 is not on the first page's top row
    EXPECT_TRUE(messages.shown.empty());
}

// Going to a verse is a jump: Back returns to the article and top line the reader had before.
TEST_F(GoToVerseTest, BackReturnsToThePlaceBeforeTheVerse) {
    const ReadingPlace start = CurrentPlace(app);
    Show(u"12:1");
    ASSERT_EQ(app.Lesson, 23);
    ASSERT_TRUE(GoBack(app));
    EXPECT_EQ(app.Lesson, start.lesson);
    EXPECT_EQ(app.TopPane->topRow, 0);
    EXPECT_TRUE(GoForward(app));
    EXPECT_EQ(app.Lesson, 23);
}

TEST_F(GoToVerseTest, AnotherVerseOfTheSameArticleMovesTheHighlight) {
    Show(u"12:1");
    const std::uint16_t firstTop = app.TopPane->topRow;
    Show(u"12:10");
    EXPECT_EQ(app.Lesson, 23);
    EXPECT_GT(app.TopPane->topRow, firstTop);
    const VersePlace& place = *FindVerse(kProgramVerses, 12, 10);
    EXPECT_EQ(app.TopPane->hitStart, place.lowest);
    EXPECT_EQ(app.TopPane->hitTopRow, app.TopPane->topRow);
}

}  // namespace
