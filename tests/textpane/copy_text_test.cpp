// Copying text out of a pane: stored codes back to the Unicode a person types, in reading order.

#include "textpane/copy_text.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#ifdef COPY_TEXT_WITH_BOOK
#include "book_chunks.h"
#include "book_source_records.h"
#endif

namespace {

using Codes = std::vector<std::uint8_t>;

std::string Convert(const Codes& codes, bool rightToLeft = true) {
    return CodesToUnicode(codes.data(), codes.size(), rightToLeft);
}

struct ConversionCase {
    const char* what;
    Codes codes;  // stored order
    bool rightToLeft;
    std::string expected;
};

TEST(CodesToUnicode, GivesLettersPointsAndPunctuationInReadingOrder) {
    const ConversionCase cases[] = {
        // Bet with dagesh and sheva, resh tsere, alef, shin with its dot and hiriq, yod, tav.
        {"pointed word with dagesh and shin dot",
         {123, 106, 21, 65, 97, 24, 121, 27, 69},
         true,
         "\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA"},
        {"final kaf carrying qamats, after lamed with sheva",
         {16, 27, 109},
         true,
         "\u05DC\u05B0\u05DA\u05B8"},
        {"final kaf with dagesh and qamats", {17}, true, "\u05DA\u05B8\u05BC"},
        {"final kaf with sheva, with and without dagesh",
         {19, 32, 18},
         true,
         "\u05DA\u05B0 \u05DA\u05B0\u05BC"},
        {"lamed with dagesh and holam: holam before dagesh", {89}, true, "\u05DC\u05B9\u05BC"},
        {"lamed with holam; vav with holam", {90, 88}, true, "\u05D5\u05B9\u05DC\u05B9"},
        {"shin with dagesh and sin dot; shin with sin dot",
         {66, 68},
         true,
         "\u05E9\u05BC\u05C2\u05E9\u05C2"},
        {"resh with dagesh (the letter form)", {20}, true, "\u05E8\u05BC"},
        {"final letters", {110, 112, 116, 118}, true, "\u05E5\u05E3\u05DF\u05DD"},
        {"brackets shown mirrored read back", {40, 98, 97, 41}, true, "(\u05D0\u05D1)"},
        {"square brackets", {91, 99, 93}, true, "[\u05D2]"},
        {"a number keeps its order, sof pasuq as colon",
         {58, 97, 32, 49, 50, 58, 51, 32, 117},
         true,
         "\u05E4 12:3 \u05D0:"},
        {"hyphen joins words", {98, 45, 97}, true, "\u05D0-\u05D1"},
        {"left-to-right record stays as stored", {49, 40, 50, 41}, false, "1(2)"},
        {"points with no letter left at the end", {21}, true, "\u25CC\u05B4"},
        {"empty", {}, true, ""},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(Convert(c.codes, c.rightToLeft), c.expected) << c.what;
    }
}

TEST(CodesToUnicode, ScriptureGetsBackItsMaqafAndSofPasuq) {
    struct Case {
        const char* what;
        Codes codes;  // stored (display) order of a right-to-left record
        Punctuation punctuation;
        std::string expected;
    } cases[] = {
        {"maqaf between letters, sof pasuq at the end",
         {':', 100, 99, '-', 98, 97},
         Punctuation::Scripture,
         "\u05D0\u05D1\u05BE\u05D2\u05D3\u05C3"},
        {"the same as ASCII",
         {':', 100, 99, '-', 98, 97},
         Punctuation::Ascii,
         "\u05D0\u05D1-\u05D2\u05D3:"},
        {"sof pasuq before the next verse",
         {98, ' ', ':', 97},
         Punctuation::Scripture,
         "\u05D0\u05C3 \u05D1"},
        {"a dash between spaces",
         {98, ' ', '-', ' ', 97},
         Punctuation::Scripture,
         "\u05D0 - \u05D1"},
        {"a colon inside a number", {'1', ':', '2', ' ', 97}, Punctuation::Scripture, "\u05D0 1:2"},
        {"a colon between letters", {98, ':', 97}, Punctuation::Scripture, "\u05D0:\u05D1"},
        {"a hyphen at the text's end", {'-', 97}, Punctuation::Scripture, "\u05D0-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodesToUnicode(c.codes.data(), c.codes.size(), true, c.punctuation), c.expected)
            << c.what;
    }
}

TEST(CodesToUnicode, StopsAtANulCode) {
    EXPECT_EQ(Convert({98, 0, 97}), "\u05D1");
}

// A small buffer: a column record "ג וַיְחִי" (display order), a rule, a two-word record and the
// end of the buffer.
const Codes kBuffer = {
    0xB1, 0x40, 106, 21, 104, 27, 106, 23, 102, 32, 99, 0,  // offsets 0..11
    0xC7, 50,   0,                                          // 12..14
    0xB1, 0x00, 98,  32, 97,  0,                            // 15..20
    0,
};
const std::string kColumn = "\u05D2 \u05D5\u05B7\u05D9\u05B0\u05D7\u05B4\u05D9";

std::string Selected(std::size_t anchor, std::size_t focus) {
    return SelectedUnicode(kBuffer.data(), kBuffer.size(), anchor, focus);
}

TEST(SelectedUnicode, JoinsRecordsByNewlinesAndLeavesRulesOut) {
    // From the column record's reading start (its last stored code) to the last record's end.
    EXPECT_EQ(Selected(10, 17), kColumn + "\n\u05D0 \u05D1");
    // The same selection made backwards.
    EXPECT_EQ(Selected(17, 10), kColumn + "\n\u05D0 \u05D1");
}

TEST(SelectedUnicode, TakesWholeLettersWithTheirPointsBetweenTwoCodes) {
    struct Case {
        std::size_t anchor, focus;
        std::string expected;
    } cases[] = {
        {10, 10, "\u05D2"},                        // one letter
        {10, 8, "\u05D2 \u05D5\u05B7"},            // vav with its patah
        {7, 10, "\u05D2 \u05D5\u05B7"},            // the press on the patah: its letter
        {6, 2, "\u05D9\u05B0\u05D7\u05B4\u05D9"},  // within the record, in reading order
        {4, 19, "\u05D7\u05B4\u05D9\n\u05D0"},     // across the rule: the reading end of one
                                                   // record, the reading start of the next
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Selected(c.anchor, c.focus), c.expected) << c.anchor << " " << c.focus;
    }
}

TEST(SelectedUnicode, OffsetsOutsideRecordsSelectNothing) {
    EXPECT_EQ(Selected(0, 10), "");   // a style byte
    EXPECT_EQ(Selected(10, 11), "");  // a NUL
    EXPECT_EQ(Selected(10, 99), "");  // past the end
}

#ifdef COPY_TEXT_WITH_BOOK

// The book's source as typed, in the form the encoding keeps: NFC, maqaf, sof pasuq, geresh and
// gershayim as their ASCII stand-ins, qamats qatan as qamats and holam haser as holam. With
// Scripture punctuation the maqaf and sof pasuq are what a copy gives back, as typed.
std::string Stored(const std::string& utf8, Punctuation punctuation = Punctuation::Ascii) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (punctuation == Punctuation::Ascii) {
        text.findAndReplace(u"\u05BE", u"-");
        text.findAndReplace(u"\u05C3", u":");
    }
    text.findAndReplace(u"\u05F3", u"'");
    text.findAndReplace(u"\u05F4", u"\"");
    text.findAndReplace(u"\u05C7", u"\u05B8");
    text.findAndReplace(u"\u05BA", u"\u05B9");
    UErrorCode status = U_ZERO_ERROR;
    std::string out;
    icu::Normalizer2::getNFCInstance(status)->normalize(text, status).toUTF8String(out);
    return out;
}

struct BookCase {
    const char* file;
    int chunk;
    Punctuation punctuation;  // as the reader copies the chunk's pane
};

// Every record of these chunks, selected whole, reads back as the source has it: Genesis 1 (the
// pointed text), an article with verse numbers in a column, one whose title has a range "כד-כה",
// and a commentary. The scripture's maqaf and sof pasuq come back as typed; titles and the
// commentary keep the ASCII hyphen and colon they were typed with.
TEST(SelectedUnicode, WholeChunksOfTheBookReadBackAsTheirSource) {
    const BookCase cases[] = {{"main-01.txt", 1, Punctuation::Scripture},
                              {"main-05.txt", 9, Punctuation::Scripture},
                              {"main-24.txt", 47, Punctuation::Scripture},
                              {"commentary-01.txt", 2, Punctuation::Ascii}};
    for (const BookCase& c : cases) {
        const std::vector<std::string> source =
            SourceRecords(std::string(BOOK_SOURCE_DIR) + "/" + c.file, c.chunk);
        ASSERT_GT(source.size(), 2u) << c.file;
        const LoadedChunk chunk = LoadArticleChunk(c.chunk);
        ASSERT_TRUE(chunk.text) << c.chunk;
        const std::uint8_t* text = chunk.text.get();

        std::string expected;
        std::size_t record = 0;
        std::size_t lastCode = 0;
        for (std::size_t at = 0; at < chunk.length;) {
            const RecordSpan r = RecordFrom(text, chunk.length, at);
            if (r.style >= chunk.length) break;
            if (!IsRuleRecordStyle(text[r.style])) {
                ASSERT_LT(record, source.size()) << c.file;
                const std::string want = Stored(source[record]);
                EXPECT_EQ(
                    CodesToUnicode(text + r.codes, r.end - r.codes, (text[r.style] & 0x10) != 0),
                    want)
                    << c.file << " record " << record;
                const bool title = text[r.style] == 0xDC;
                expected += (record == 0 ? "" : "\n") +
                            Stored(source[record], title ? Punctuation::Ascii : c.punctuation);
                ++record;
                lastCode = r.end - 1;
            }
            at = r.end + 1;
        }
        EXPECT_EQ(record, source.size()) << c.file;
        // The first title's first stored code is its reading end; the last record's last stored
        // code is, in a right-to-left record, its reading start.
        const RecordSpan first = RecordFrom(text, chunk.length, 0);
        const RecordSpan last = RecordAround(text, chunk.length, lastCode);
        EXPECT_EQ(SelectedUnicode(text, chunk.length, first.end - 1, last.codes, c.punctuation),
                  expected)
            << c.file;
    }
}

#endif

}  // namespace
