// A pane's text as a screen reader reads it: the whole text in reading order, where each laid-out
// line begins in it, and where a stored code stands in it.

#include "textpane/pane_text.h"

#include "core/utf8.h"
#include "pane_fixture.h"
#include "textpane/copy_text.h"

namespace {

// Width 60 as in the selection tests: "aaa bbb ccc" breaks into "bbb aaa" (stored offsets 6 to
// 12) and "ccc" (2 to 4, then a gap row); a rule follows, then "d" and a left-to-right "ab".
class PaneTextTest : public PaneTest {
  protected:
    void SetUp() override {
        MakePane(60, 200, 1488, 0, 10);
        ASSERT_EQ(Layout({{kPara, 0, "aaa bbb ccc"},
                          {0x07, 50, ""},  // a rule 50 pixels long
                          {kPara, 0, "d"},
                          {kLeftToRight, 0, "ab"}}),
                  kLayoutOk);
        reading = ReadPane(*pane);
    }
    std::u16string Text(ReadingRange range) const {
        return reading.text.substr(range.start, range.end - range.start);
    }
    PaneReading reading;
};

const std::u16string kAlefs = u"\u05D0\u05D0\u05D0", kBets = u"\u05D1\u05D1\u05D1",
                     kGimels = u"\u05D2\u05D2\u05D2";

TEST_F(PaneTextTest, TheTextInReadingOrderWithTheLinesWhereTheyBegin) {
    const std::u16string firstParagraph = kAlefs + u" " + kBets + u" " + kGimels;
    const std::string ab = "ab";
    const std::u16string ltr =
        Utf8ToUtf16(CodesToUnicode(reinterpret_cast<const std::uint8_t*>(ab.data()), 2, false))
            .value();
    EXPECT_EQ(reading.text, firstParagraph + u"\n\u05D3\n" + ltr);
    ASSERT_EQ(pane->lineCount, 5);
    // "bbb aaa" is read from its right end; "ccc" after "aaa bbb "; the rule where "d" begins.
    EXPECT_EQ(reading.lineStarts, (std::vector<std::size_t>{0, 8, 12, 12, 14}));
    EXPECT_EQ(PaneTitle(*pane), firstParagraph);
}

TEST_F(PaneTextTest, StoredCodesFindTheirPlaceInTheText) {
    const struct {
        std::size_t anchor, focus;  // stored offsets
        std::u16string text;
    } cases[] = {
        {12, 12, u"\u05D0"},             // the rightmost code of the first line: read first
        {6, 6, u"\u05D1"},               // its leftmost: the end of "bbb"
        {6, 12, kAlefs + u" " + kBets},  // the whole line, either way round
        {12, 6, kAlefs + u" " + kBets},
        {2, 12, kAlefs + u" " + kBets + u" " + kGimels},
        {4, 4, u"\u05D2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(ReadingRangeOf(*pane, reading, c.anchor, c.focus)), c.text)
            << c.anchor << ".." << c.focus;
    }
    // A code in no record that is read: the end of the text.
    const ReadingRange none = ReadingRangeOf(*pane, reading, 1, 1);
    EXPECT_EQ(none.start, reading.text.size());
    EXPECT_EQ(none.end, reading.text.size());
}

TEST_F(PaneTextTest, TheTopLineAndTheLineAtAnOffset) {
    const struct {
        std::uint16_t topRow;
        std::size_t line;
    } tops[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}};  // row 2 is the gap under "ccc"
    for (const auto& t : tops) {
        pane->topRow = t.topRow;
        EXPECT_EQ(TopLineIndex(*pane), t.line) << t.topRow;
    }
    EXPECT_EQ(LineAtOffset(reading, 0), 0u);
    EXPECT_EQ(LineAtOffset(reading, 7), 0u);
    EXPECT_EQ(LineAtOffset(reading, 8), 1u);
    // "d" is read on its own line, not on the rule before it that shares its start.
    EXPECT_EQ(LineAtOffset(reading, 12), 3u);
    EXPECT_EQ(LineAtOffset(reading, 13), 3u);
    EXPECT_EQ(LineAtOffset(reading, 15), 4u);
}

}  // namespace
