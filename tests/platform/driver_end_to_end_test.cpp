// The driver on the real reader and book at 480 x 640: the first page, the next article paged
// down, the scroll bars, and menu marks that survive a restart through the settings store.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "book_source_records.h"
#include "reader_process.h"
#include "store_writer.h"

namespace {

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A returning reader: a font has been chosen, so no first-run font choice comes first.
        const Finished set = RunToEnd(
            QStringLiteral(SETTINGS_TOOL_PATH),
            {QStringLiteral("--store"), store, QStringLiteral("set"), QStringLiteral("program"),
             QStringLiteral("FontName"), QStringLiteral("text"), QStringLiteral("David CLM")},
            QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(set.exitCode, 0) << set.err;
    }

    // Runs the driver on the store; returns its state lines, with the exit code under "exit".
    // Without a size the window opens where the store says it was closed, as the reader's does.
    std::map<std::string, std::string> Drive(QStringList steps, const QString& png = {},
                                             bool sized = true) {
        QStringList arguments{QStringLiteral("--store"), store};
        if (sized) arguments << QStringLiteral("--size") << QStringLiteral("480x640");
        if (!png.isEmpty()) arguments << QStringLiteral("--png") << png;
        arguments << steps;
        QProcessEnvironment environment = ReaderEnvironment(dir.path(), dir.path());
        if (!language.isEmpty()) environment.insert(QStringLiteral("LANGUAGE"), language);
        const Finished run = RunToEnd(QStringLiteral(DRIVER_PATH), arguments, environment);
        EXPECT_FALSE(run.crashed) << run.err;
        std::map<std::string, std::string> state = ParseState(run.out);
        state["exit"] = std::to_string(run.exitCode);
        return state;
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    QString store = dir.filePath(QStringLiteral("settings.sqlite"));
    QString language;  // the interface's language when set; English otherwise
};

// The numbers in "range 0..24, position 7, at 466,21 size 14x229".
int Position(const std::string& bar) {
    return std::stoi(bar.substr(bar.find("position ") + 9));
}
QRect Placed(const std::string& bar) {
    int x = 0, y = 0, width = 0, height = 0;
    std::sscanf(bar.c_str() + bar.find(" at "), " at %d,%d size %dx%d", &x, &y, &width, &height);
    return QRect(x, y, width, height);
}
int Maximum(const std::string& bar) {
    const std::size_t dots = bar.find("..");
    return std::stoi(bar.substr(dots + 2));
}

// Rows that are red across the whole pane width: the separator above the lower area.
std::vector<int> RedRows(const QImage& image, int width) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int red = 0;
        for (int x = 0; x < width; ++x) red += image.pixelColor(x, y) == QColor(255, 0, 0);
        if (red == width) rows.push_back(y);
    }
    return rows;
}

TEST_F(DriverTest, AltArrowsAndTheMouseButtonsGoBackAndForwardThroughTheJumps) {
    // Each run goes on from the article the last one left; the history is the run's own.
    const struct {
        QStringList steps;
        const char* lesson;
        const char* history;
        const char* backItem;
        const char* forwardItem;
    } runs[] = {
        // 1 -> 3 -> 5, back to 3, back to 1, forward to 3
        {{"command:109", "command:109", "key:Alt+Left", "back", "forward"},
         "3",
         "1 back, 1 forward",
         "enabled",
         "enabled"},
        {{}, "3", "0 back, 0 forward", "greyed", "greyed"},
        // 3 -> 5, back to 3, a page down (no jump), then a jump to 1 drops 5 ahead
        {{"command:109", "back", "key:PageDown", "command:110"},
         "1",
         "1 back, 0 forward",
         "enabled",
         "greyed"},
    };
    for (const auto& run : runs) {
        const std::string label = run.steps.join(QLatin1Char(' ')).toStdString();
        auto state = Drive(run.steps);
        EXPECT_EQ(state["exit"], "0") << label;
        EXPECT_EQ(state["Lesson"], run.lesson) << label;
        EXPECT_EQ(state["History"], run.history) << label;
        EXPECT_EQ(state["Back item"], run.backItem) << label;
        EXPECT_EQ(state["Forward item"], run.forwardItem) << label;
    }
}

TEST_F(DriverTest, FirstPageThenNextArticlePagedDownAndBackAtTheNextStart) {
    auto first = Drive({}, Path("first.png"));
    EXPECT_EQ(first["exit"], "0");
    EXPECT_EQ(first["Lesson"], "1");
    EXPECT_EQ(first["TopPane.topRow"], "0");
    EXPECT_EQ(first["BottomPane.topRow"], "0");
    EXPECT_EQ(first["ActivePane"], "none");
    EXPECT_EQ(first["Flags"], "0xD1140040");
    EXPECT_EQ(first["BottomSection"], "12");
    EXPECT_EQ(first["Bottom mark"], "412");
    EXPECT_EQ(first["Window"], "480x640");
    EXPECT_EQ(Position(first["TopScrollBar"]), 0);
    EXPECT_GT(Maximum(first["TopScrollBar"]), 0);  // the first article is longer than a page
    EXPECT_EQ(Position(first["BottomScrollBar"]), 0);

    const QImage firstPage(Path("first.png"));
    ASSERT_EQ(firstPage.size(), QSize(480, 640));
    // One red separator near the middle (the lower area takes half), white text ground above,
    // the pale cyan fill below.
    const std::vector<int> red = RedRows(firstPage, 400);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_GT(red[0], 280);
    EXPECT_LT(red[0], 360);
    EXPECT_EQ(firstPage.pixelColor(2, red[0] - 3), QColor(255, 255, 255));
    EXPECT_EQ(firstPage.pixelColor(2, red[0] + 3), QColor(238, 255, 255));
    // Both bars at the right edge: the upper one down to the separator, the lower one from the
    // row below it to the bottom.
    const QRect upper = Placed(first["TopScrollBar"]);
    const QRect lower = Placed(first["BottomScrollBar"]);
    EXPECT_EQ(upper.right(), 479);
    EXPECT_EQ(lower.right(), 479);
    EXPECT_EQ(upper.bottom(), red[0] - 1);
    EXPECT_EQ(lower.top(), red[0] + 1);
    EXPECT_EQ(lower.bottom(), 639);

    auto paged =
        Drive({QStringLiteral("command:109"), QStringLiteral("key:PageDown")}, Path("paged.png"));
    EXPECT_EQ(paged["exit"], "0");
    EXPECT_EQ(paged["Lesson"], "3");
    const int topRow = std::stoi(paged["TopPane.topRow"]);
    EXPECT_GT(topRow, 5);  // a page of this window holds well over five rows
    EXPECT_EQ(paged["BottomPane.topRow"], "0");
    EXPECT_EQ(paged["ActivePane"], "none");
    // The bar shows the row within its range; a last page may start past the range's end.
    EXPECT_EQ(Position(paged["TopScrollBar"]), std::min(topRow, Maximum(paged["TopScrollBar"])));
    EXPECT_EQ(Position(paged["BottomScrollBar"]), 0);
    EXPECT_NE(QImage(Path("paged.png")), firstPage);

    // Saved at exit, and restored at the next start.
    EXPECT_EQ(StoredNumber(store, "Lesson"), 3);
    EXPECT_EQ(StoredNumber(store, "LastPosition"), topRow);
    auto again = Drive({});
    EXPECT_EQ(again["Lesson"], "3");
    EXPECT_EQ(again["TopPane.topRow"], std::to_string(topRow));
}

TEST_F(DriverTest, KeysPageTheUpperPaneUntilTheLowerScrollBarMakesTheLowerOneActive) {
    auto once = Drive({QStringLiteral("scroll:bottom,3")});
    EXPECT_EQ(once["ActivePane"], "bottom");
    EXPECT_EQ(once["TopPane.topRow"], "0");
    const int page = std::stoi(once["BottomPane.topRow"]);
    EXPECT_GT(page, 5);
    EXPECT_EQ(Position(once["BottomScrollBar"]), page);

    // The next start restores the lower row; no pane is active, so the key pages the upper one.
    auto state = Drive({QStringLiteral("key:PageDown"), QStringLiteral("scroll:bottom,3"),
                        QStringLiteral("key:PageDown")});
    EXPECT_GT(std::stoi(state["TopPane.topRow"]), 0);
    EXPECT_EQ(state["ActivePane"], "bottom");
    // Two more pages from the restored row (a page is the rows drawn less one, which varies a
    // little with the paragraph gaps on screen).
    const int bottomRow = std::stoi(state["BottomPane.topRow"]);
    EXPECT_GT(bottomRow, 2 * page + page / 2);
    EXPECT_EQ(Position(state["BottomScrollBar"]), bottomRow);

    // A thumb dragged to row 10 and let go, then one row up with the arrow.
    auto dragged = Drive({QStringLiteral("scroll:top,5,10"), QStringLiteral("scroll:top,0")});
    EXPECT_EQ(dragged["ActivePane"], "top");
    EXPECT_EQ(dragged["TopPane.topRow"], "9");
    EXPECT_EQ(Position(dragged["TopScrollBar"]), 9);
}

TEST_F(DriverTest, MenuMarksFollowTheCommandsAndSurviveARestart) {
    auto set = Drive({QStringLiteral("command:122"), QStringLiteral("command:434")});
    EXPECT_EQ(set["Reverse mark"], "on");
    EXPECT_EQ(set["Flags"], "0xD1140840");
    EXPECT_EQ(set["Bottom mark"], "434");
    EXPECT_EQ(set["BottomSection"], "34");
    EXPECT_EQ(StoredNumber(store, "Flags"), 0xD1140840LL);
    EXPECT_EQ(StoredNumber(store, "BottomSection"), 34);

    // The next start shows the marks from the stored values; Reverse again takes its mark off.
    auto restarted = Drive({});
    EXPECT_EQ(restarted["Reverse mark"], "on");
    EXPECT_EQ(restarted["Bottom mark"], "434");
    auto cleared = Drive({QStringLiteral("command:122"), QStringLiteral("command:412")});
    EXPECT_EQ(cleared["Reverse mark"], "off");
    EXPECT_EQ(cleared["Flags"], "0xD1140040");
    EXPECT_EQ(cleared["Bottom mark"], "412");
    EXPECT_EQ(StoredNumber(store, "Flags"), 0xD1140040LL);
}

TEST_F(DriverTest, CtrlPlusTwiceZoomsBothPanesTheSizeIsKeptAndCtrl0GoesBack) {
    ASSERT_TRUE(WriteStoredNumber(store, u"FontSize", 20));
    auto plain = Drive({});
    EXPECT_EQ(plain["FontSize"], "20, chosen 20");
    auto zoomed = Drive({QStringLiteral("key:Ctrl+Plus"), QStringLiteral("key:Ctrl+Plus")});
    EXPECT_EQ(zoomed["FontSize"], "24, chosen 20");
    // Both texts were laid out again in more rows.
    EXPECT_GT(Maximum(zoomed["TopScrollBar"]), Maximum(plain["TopScrollBar"]));
    EXPECT_GT(Maximum(zoomed["BottomScrollBar"]), Maximum(plain["BottomScrollBar"]));
    EXPECT_EQ(StoredNumber(store, "FontSize"), 24);
    EXPECT_EQ(StoredNumber(store, "ChosenFontSize"), 20);

    auto restarted = Drive({QStringLiteral("key:Ctrl+Minus")});
    EXPECT_EQ(restarted["FontSize"], "22, chosen 20");
    auto back = Drive({QStringLiteral("key:Ctrl+0")});
    EXPECT_EQ(back["FontSize"], "20, chosen 20");
    EXPECT_EQ(back["TopScrollBar"], plain["TopScrollBar"]);
    EXPECT_EQ(StoredNumber(store, "FontSize"), 20);
}

TEST_F(DriverTest, TheWindowOpensWhereAndAsLargeAsItWasClosedUnlessThatIsOffTheScreen) {
    auto first = Drive({QStringLiteral("resize:600x500")}, {}, false);
    EXPECT_EQ(first["Window"], "600x500");
    EXPECT_EQ(StoredValue(store, "WindowPlacement"), "text\t" + first["Window at"] + ",600,500");
    auto again = Drive({}, {}, false);
    EXPECT_EQ(again["Window"], "600x500");
    EXPECT_EQ(again["Window at"], first["Window at"]);
    // The driver's size wins over the stored one.
    EXPECT_EQ(Drive({})["Window"], "480x640");

    ASSERT_TRUE(WriteStoredText(store, u"WindowPlacement", u"120,30,500,400"));
    auto moved = Drive({}, {}, false);
    EXPECT_EQ(moved["Window"], "500x400");
    EXPECT_EQ(moved["Window at"], "120,30");
    // Larger than the offscreen screen's 800 x 800: that whole area. Too small to use: the
    // smallest usable size, where it stood.
    for (const char16_t* stored : {u"0,0,3000,3000", u"0,0,32767,32767"}) {
        ASSERT_TRUE(WriteStoredText(store, u"WindowPlacement", stored));
        auto large = Drive({}, {}, false);
        EXPECT_EQ(large["Window"], "800x800");
        EXPECT_EQ(large["Window at"], "0,0");
    }
    ASSERT_TRUE(WriteStoredText(store, u"WindowPlacement", u"100,50,20,20"));
    auto tiny = Drive({}, {}, false);
    EXPECT_EQ(tiny["Window"], "320x240");
    EXPECT_EQ(tiny["Window at"], "100,50");
    // Off every screen: the first run's size, and the exit keeps where the window stood instead.
    ASSERT_TRUE(WriteStoredText(store, u"WindowPlacement", u"9000,30,500,400"));
    auto off = Drive({}, {}, false);
    EXPECT_EQ(off["Window"], "480x640");
    EXPECT_EQ(StoredValue(store, "WindowPlacement"), "text\t" + off["Window at"] + ",480,640");
}

TEST_F(DriverTest, NightDarkensBothPanesIsKeptAndDayComesBackPixelForPixel) {
    ASSERT_EQ(Drive({}, Path("day.png"))["Night mark"], "off");
    auto night = Drive({QStringLiteral("command:141")}, Path("night.png"));
    EXPECT_EQ(night["Night mark"], "on");
    EXPECT_EQ(StoredNumber(store, "Night"), 1);
    const Finished list = RunToEnd(QStringLiteral(SETTINGS_TOOL_PATH),
                                   {QStringLiteral("--store"), store, QStringLiteral("list")},
                                   QProcessEnvironment::systemEnvironment());
    EXPECT_NE(list.out.find("\tNight\tnumber\t1"), std::string::npos) << list.out;

    const QImage day(Path("day.png"));
    const QImage dark(Path("night.png"));
    ASSERT_FALSE(day.isNull());
    ASSERT_EQ(dark.size(), day.size());
    // A pixel of margin in each pane: white and pale cyan by day, the night's paper and lower
    // fill at night. The separator above the lower area is the night's red across the pane.
    const int width = 400;
    const std::vector<int> separator = RedRows(day, width);
    ASSERT_EQ(separator.size(), 1u);
    const int upper = separator[0] - 3;
    const int lower = separator[0] + 3;
    EXPECT_EQ(day.pixelColor(2, upper), QColor(255, 255, 255));
    EXPECT_EQ(day.pixelColor(2, lower), QColor(238, 255, 255));
    EXPECT_EQ(dark.pixelColor(2, upper), QColor(30, 30, 30));
    EXPECT_EQ(dark.pixelColor(2, lower), QColor(22, 36, 40));
    EXPECT_EQ(dark.pixelColor(width / 2, separator[0]), QColor(200, 60, 60));
    EXPECT_TRUE(RedRows(dark, width).empty());

    // Kept at the next start; off again, the picture is the day's one exactly.
    EXPECT_EQ(Drive({})["Night mark"], "on");
    EXPECT_EQ(Drive({QStringLiteral("command:141")}, Path("again.png"))["Night mark"], "off");
    EXPECT_EQ(StoredNumber(store, "Night"), 0);
    EXPECT_TRUE(QImage(Path("again.png")) == day);
}

TEST_F(DriverTest, AnArticleOutsideTheBookInTheStoreStartsAtTheFirst) {
    // The settings tool refuses chunk 49; a store written some other way is corrected at start:
    // no "Resource not found", no empty pane.
    const Finished refused = RunToEnd(
        QStringLiteral(SETTINGS_TOOL_PATH),
        {QStringLiteral("--store"), store, QStringLiteral("set"), QStringLiteral("program"),
         QStringLiteral("Lesson"), QStringLiteral("number"), QStringLiteral("49")},
        QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    ASSERT_TRUE(WriteStoredNumber(store, u"Lesson", 49));
    auto state = Drive({QStringLiteral("command:109")});
    EXPECT_EQ(state["exit"], "0");
    EXPECT_EQ(state.count("Message box"), 0u);
    EXPECT_EQ(state["Lesson"], "3");  // started at 1, then the next article
    EXPECT_EQ(StoredNumber(store, "Lesson"), 3);
}

TEST_F(DriverTest, TheBookmarkCommandAsksBeforeRemovingAndTakesTheAnswerGivenAhead) {
    // Bookmark the first article, then the next; removing it is refused (No), then accepted.
    auto state = Drive({QStringLiteral("command:123"), QStringLiteral("command:109"),
                        QStringLiteral("command:123"), QStringLiteral("answer:no"),
                        QStringLiteral("command:123")});
    EXPECT_EQ(state["exit"], "0");
    EXPECT_EQ(state["Message box"], "Bookmark: Remove Bookmark?\\n\\nCancel - Don't ask again");
    EXPECT_EQ(state["Message box answer"], "No");
    EXPECT_EQ(state["Bookmarks"], "1 3");
    EXPECT_EQ(state["Bookmark mark"], "on");
    EXPECT_EQ(StoredValue(store, "Bookmarks"), "bytes\t010003000000");

    auto removed = Drive({QStringLiteral("answer:yes"), QStringLiteral("command:123")});
    EXPECT_EQ(removed["Message box answer"], "Yes");
    EXPECT_EQ(removed["Bookmarks"], "1");
    EXPECT_EQ(removed["Bookmark mark"], "off");
}

TEST_F(DriverTest, TheSearchDialogFindsAWordThatSearchAgainAndEnterFindAgain) {
    // Genesis 3:8, once in the whole book: typed in the dialog, found in article 3 (chunk 5).
    auto state = Drive(
        {QStringLiteral("command:116"), QStringLiteral("dialog:type:ויתחבא"), QStringLiteral("ok")},
        Path("found.png"));
    EXPECT_EQ(state["exit"], "0");
    // The picture taken after the last step shows the banner the hit brings, drawn a few turns
    // after the dialog closed: red frames and title over the upper pane, apart from the red
    // separator's rows.
    const QImage found(Path("found.png"));
    const std::vector<int> separator = RedRows(found, found.width());
    ASSERT_FALSE(separator.empty());
    int bannerRed = 0;
    for (int y = 0; y < separator.front(); ++y) {
        for (int x = 0; x < found.width(); ++x) bannerRed += found.pixelColor(x, y) == Qt::red;
    }
    EXPECT_GT(bannerRed, 200);
    EXPECT_EQ(state.count("Message box"), 0u);
    EXPECT_EQ(state.count("Dialog"), 0u);
    EXPECT_EQ(state["Lesson"], "5");
    EXPECT_EQ(state["ActivePane"], "top");
    const std::string row = state["TopPane.topRow"];
    EXPECT_NE(row, "0");

    // The string was saved at exit: the next run finds the same hit again, by menu and by Enter.
    auto again = Drive({QStringLiteral("command:117"), QStringLiteral("key:Return")});
    EXPECT_EQ(again.count("Message box"), 0u);
    EXPECT_EQ(again["Lesson"], "5");
    EXPECT_EQ(again["TopPane.topRow"], row);
}

TEST_F(DriverTest, NotFoundLeavesTheDialogOpenWithItsTextSelected) {
    auto state = Drive({QStringLiteral("command:116"), QStringLiteral("dialog:key:20"),
                        QStringLiteral("dialog:key:20"), QStringLiteral("dialog:key:20"),
                        QStringLiteral("dialog:key:20"), QStringLiteral("ok")});
    EXPECT_EQ(state["exit"], "0");
    EXPECT_EQ(state["Message box"], "Kelvane (Orlimet): Not Found!");
    EXPECT_EQ(state["Dialog"], "Kelvane (Orlimet)");
    EXPECT_EQ(state["search box selection"], "4");
    EXPECT_EQ(state["Lesson"], "1");
    EXPECT_EQ(state["TopPane.topRow"], "0");
}

TEST_F(DriverTest, GoToVerseOpensTheChapterWithTheVerseOnTopOrSaysWhyNotAndMovesNothing) {
    // Genesis 12:1 opens article 12 (chunk 23) below its title, by Ctrl+L and by the Go menu.
    std::string row;
    for (const char* open : {"key:Ctrl+L", "command:152"}) {
        SCOPED_TRACE(open);
        auto state = Drive(
            {QString::fromUtf8(open), QStringLiteral("dialog:type:12:1"), QStringLiteral("ok")});
        EXPECT_EQ(state["exit"], "0");
        EXPECT_EQ(state.count("Dialog"), 0u);
        EXPECT_EQ(state.count("Message box"), 0u);
        EXPECT_EQ(state["Lesson"], "23");
        EXPECT_EQ(state["ActivePane"], "top");
        EXPECT_NE(state["TopPane.topRow"], "0");
        EXPECT_EQ(Position(state["TopScrollBar"]), std::stoi(state["TopPane.topRow"]));
        row = state["TopPane.topRow"];
    }
    struct Refused {
        const char* typed;
        const char* message;
    } refused[] = {
        {"26:1", "There is no chapter 26 in this book: it holds chapters 1 to 25."},
        {"12:99", "Chapter 12 has verses 1 to 20: there is no verse 99."},
        {"xyz",
         "Type a chapter and verse, such as 12:1, 12 1 or \u05D9\u05D1:\u05D0, or a "
         "chapter alone, such as 12."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed);
        // Each run starts where the one before was closed: article 12 at the verse.
        auto state = Drive({QStringLiteral("key:Ctrl+L"),
                            QStringLiteral("dialog:type:") + QString::fromUtf8(r.typed),
                            QStringLiteral("ok")});
        EXPECT_EQ(state["exit"], "0");
        EXPECT_EQ(state["Dialog"], "Go to Verse");
        EXPECT_EQ(state["verse message"], r.message);
        EXPECT_EQ(state.count("Message box"), 0u);
        EXPECT_EQ(state["Lesson"], "23");
        EXPECT_EQ(state["TopPane.topRow"], row);
    }
}

// The top of the drawn line with the id, from the dialog's "Index drawn" and "Index tops".
int TopOf(std::map<std::string, std::string>& state, const std::string& id) {
    std::istringstream ids(state["Index drawn"]);
    std::istringstream tops(state["Index tops"]);
    std::string each;
    int top = 0;
    while (ids >> each && tops >> top)
        if (each == id) return top;
    return -1;
}

TEST_F(DriverTest, TheIndexListsTheBookmarksFirstCollapsesThemAndOpensTheArticleTapped) {
    // Bookmarks on articles 3, 1 and 24 (lessons 5, 1, 47), in that order.
    auto marked = Drive({QStringLiteral("command:109"), QStringLiteral("command:109"),
                         QStringLiteral("command:123"), QStringLiteral("command:110"),
                         QStringLiteral("command:110"), QStringLiteral("command:123"),
                         QStringLiteral("command:110"), QStringLiteral("command:123")});
    EXPECT_EQ(marked["Bookmarks"], "5 1 47");
    EXPECT_EQ(StoredValue(store, "Bookmarks"), "bytes\t050001002f000000");

    // The dialog covers the window and opens at its head, every line on one page.
    auto expanded = Drive({QStringLiteral("command:119")}, Path("expanded.png"));
    EXPECT_EQ(expanded["exit"], "0");
    EXPECT_EQ(expanded["Dialog"], "Choose Section");
    EXPECT_EQ(expanded["Dialog size"], "480x640");
    EXPECT_EQ(expanded["Dialog at"], "0,0");
    EXPECT_EQ(expanded["Index drawn"],
              "8877 4005 4001 402F 4001 4003 4005 4007 4009 400B 400D 400F 4011 4013 4015 4017 "
              "4019 401B 401D 401F 4021 4023 4025 4027 4029 402B 402D 402F");
    EXPECT_EQ(expanded["Index topLine"], "0");
    EXPECT_EQ(expanded["Index maxTop"], "0");
    const QImage picture(Path("expanded.png"));
    ASSERT_EQ(picture.size(), QSize(480, 640));
    // The lower pane's pale fill is hidden under the dialog's white.
    EXPECT_EQ(picture.pixelColor(2, 630), QColor(255, 255, 255));

    // A tap on the heading collapses the bookmarks.
    auto collapsed = Drive(
        {QStringLiteral("command:119"), QStringLiteral("tap:455,2"), QStringLiteral("key:Down")},
        Path("collapsed.png"));
    EXPECT_EQ(collapsed["Index drawn"],
              "8877 4001 4003 4005 4007 4009 400B 400D 400F 4011 4013 4015 4017 4019 401B 401D "
              "401F 4021 4023 4025 4027 4029 402B 402D 402F");
    EXPECT_EQ(collapsed["Index topLine"], "0");  // everything fits: the key moves nothing
    EXPECT_NE(QImage(Path("collapsed.png")), picture);
    // Made smaller, the list scrolls: a line per page key, a page of what was drawn on the bar,
    // three lines per wheel notch, and never past the last page.
    auto scrolled = Drive({QStringLiteral("command:119"), QStringLiteral("resize:300x200"),
                           QStringLiteral("key:PageDown"), QStringLiteral("key:PageDown")});
    EXPECT_EQ(scrolled["Index topLine"], "2");
    EXPECT_EQ(scrolled["Dialog size"], "300x200");
    const int drawn = std::stoi(scrolled["Index drawnCount"]);
    const int maxTop = std::stoi(scrolled["Index maxTop"]);
    EXPECT_EQ(maxTop, 28 - drawn);
    EXPECT_EQ(Position(scrolled["Dialog bar"]), 2);
    auto paged = Drive({QStringLiteral("command:119"), QStringLiteral("resize:300x200"),
                        QStringLiteral("scroll:dialog,3"), QStringLiteral("dialog:wheel:-120")});
    EXPECT_EQ(paged["Index topLine"], std::to_string(std::min(drawn + 3, maxTop)));
    auto bottom = Drive({QStringLiteral("command:119"), QStringLiteral("resize:300x200"),
                         QStringLiteral("scroll:dialog,5,200"), QStringLiteral("dialog:wheel:120"),
                         QStringLiteral("scroll:dialog,7")});
    EXPECT_EQ(bottom["Index topLine"], std::to_string(maxTop - 3 + 1));
    // The largest turns, twice each way: to the head or the end of the list, never back again.
    const struct {
        const char* from;  // where the list stands first: paged to its end, or at its head
        const char* turn;
        int topLine;
    } extremes[] = {
        {"scroll:dialog,3", "dialog:wheel:2147483647", 0},
        {"scroll:dialog,6", "dialog:wheel:-2147483648", maxTop},
    };
    for (const auto& e : extremes) {
        auto turned = Drive({QStringLiteral("command:119"), QStringLiteral("resize:300x200"),
                             QString::fromLatin1(e.from), QString::fromLatin1(e.from),
                             QString::fromLatin1(e.turn), QString::fromLatin1(e.turn)});
        EXPECT_EQ(turned["Index topLine"], std::to_string(e.topLine)) << e.turn;
    }

    auto cancelled = Drive({QStringLiteral("command:119"), QStringLiteral("key:0x1B")});  // Escape
    EXPECT_EQ(cancelled["Lesson"], "47");
    EXPECT_EQ(cancelled.count("Dialog"), 0u);
    // Enter is OK: the dialog closes on the article it opened with.
    auto kept = Drive(
        {QStringLiteral("command:119"), QStringLiteral("key:Down"), QStringLiteral("key:Return")});
    EXPECT_EQ(kept["Lesson"], "47");
    EXPECT_EQ(kept.count("Dialog"), 0u);

    // Article 12 (lesson 23) chosen from the book's entries.
    const int top = TopOf(expanded, "4017");
    ASSERT_GT(top, 0);
    auto chosen = Drive({QStringLiteral("command:119"), QStringLiteral("tap:455,%1").arg(top + 2)},
                        Path("chosen.png"));
    EXPECT_EQ(chosen["Lesson"], "23");
    EXPECT_EQ(chosen["TopPane.topRow"], "0");
    EXPECT_EQ(chosen["Bookmark mark"], "off");
    EXPECT_EQ(chosen.count("Dialog"), 0u);
    EXPECT_EQ(QImage(Path("chosen.png")).pixelColor(2, 630), QColor(238, 255, 255));
}

constexpr const char* kMaqaf = "\u05BE";
constexpr const char* kSofPasuq = "\u05C3";

int Occurrences(const std::string& text, const char* part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The source as a copy gives it back: NFC, qamats qatan as qamats and holam haser as holam; the
// main text's maqaf and sof pasuq as typed, the commentary's ASCII punctuation as typed.
std::string Copied(const std::string& source) {
    QString text = QString::fromStdString(source);
    text.replace(QChar(0x05C7), QChar(0x05B8)).replace(QChar(0x05BA), QChar(0x05B9));
    return text.normalized(QString::NormalizationForm_C).toStdString();
}

TEST_F(DriverTest, ADragOverTwoLinesCopiesTheFirstVersesAsTheBookHasThem) {
    const std::vector<std::string> source =
        SourceRecords(std::string(BOOK_SOURCE_DIR) + "/main-01.txt", 1);
    ASSERT_GT(source.size(), 3u);
    const std::string paragraph = Copied(source[2]);  // after the title and the centred line
    // From the right end of the first paragraph's first line to x = 20 on its second.
    auto dragged =
        Drive({QStringLiteral("drag:463,86,20,99"), QStringLiteral("copy")}, Path("selection.png"));
    EXPECT_EQ(dragged["exit"], "0");
    EXPECT_EQ(dragged["ActivePane"], "top");
    const std::string copied = dragged["Clipboard"];
    // The first two verses whole, and nothing that is not the paragraph's beginning.
    const std::size_t secondVerseEnd = paragraph.find(kSofPasuq, paragraph.find(kSofPasuq) + 1);
    ASSERT_NE(secondVerseEnd, std::string::npos);
    ASSERT_GT(copied.size(), secondVerseEnd);
    EXPECT_EQ(copied, paragraph.substr(0, copied.size()));

    // Select All in the upper pane: the whole article, a record a line.
    auto all = Drive({QStringLiteral("selectall:200,200"), QStringLiteral("copy")});
    std::string expected;
    for (const std::string& record : source)
        expected += (expected.empty() ? "" : "\\n") + Copied(record);
    EXPECT_EQ(all["Clipboard"], expected);
    // The commentary below keeps the hyphens and colons it was typed with.
    const std::vector<std::string> commentary =
        SourceRecords(std::string(BOOK_SOURCE_DIR) + "/commentary-01.txt", 2);
    std::string explained;
    for (const std::string& record : commentary)
        explained += (explained.empty() ? "" : "\\n") + Copied(record);
    auto lower = Drive({QStringLiteral("selectall:200,500"), QStringLiteral("copy")});
    EXPECT_EQ(lower["ActivePane"], "bottom");
    EXPECT_EQ(lower["Clipboard"], explained);
    // A tap drops the selection: the copy after it finds nothing to put on the clipboard.
    auto tapped = Drive({QStringLiteral("selectall:200,200"), QStringLiteral("tap:200,200"),
                         QStringLiteral("copy")});
    EXPECT_EQ(tapped["exit"], "0");
    EXPECT_EQ(tapped.count("Clipboard"), 0u);
}

// Qt's way to text without points: decomposed, every mark from U+0591 to U+05C7 but the maqaf and
// the sof pasuq dropped, composed again.
std::string Unpointed(const std::string& text) {
    QString bare;
    for (const QChar c : QString::fromStdString(text).normalized(QString::NormalizationForm_D))
        if (c.unicode() < 0x0591 || c.unicode() > 0x05C7 || c.unicode() == 0x05BE ||
            c.unicode() == 0x05C3)
            bare += c;
    return bare.normalized(QString::NormalizationForm_C).toStdString();
}

TEST_F(DriverTest, CopyWithoutPointsGivesTheSameVersesBareWithTheirMaqafs) {
    const std::vector<std::string> source =
        SourceRecords(std::string(BOOK_SOURCE_DIR) + "/main-01.txt", 1);
    ASSERT_GT(source.size(), 3u);
    const std::string paragraph = Unpointed(Copied(source[2]));
    const QStringList drag{QStringLiteral("drag:463,86,20,99")};
    const std::string pointed = Drive(drag + QStringList{QStringLiteral("copy")})["Clipboard"];
    auto bare = Drive(drag + QStringList{QStringLiteral("copyplain")});
    EXPECT_EQ(bare["exit"], "0");
    const std::string copied = bare["Clipboard"];
    EXPECT_EQ(copied, Unpointed(pointed));
    EXPECT_LT(copied.size(), pointed.size());
    // The first two verses whole, bare, as the paragraph begins; the maqafs joining words and the
    // sof pasuqs ending verses stay.
    const std::size_t secondVerseEnd = paragraph.find(kSofPasuq, paragraph.find(kSofPasuq) + 1);
    ASSERT_NE(secondVerseEnd, std::string::npos);
    ASSERT_GT(copied.size(), secondVerseEnd);
    EXPECT_EQ(copied, paragraph.substr(0, copied.size()));
    EXPECT_EQ(Occurrences(copied, kMaqaf), Occurrences(pointed, kMaqaf));
    EXPECT_GT(Occurrences(copied, kMaqaf), 0);
}

// The text pdftotext gives back (laid out: each line of a page on one line, spaced as on the
// page), without the bidi embedding marks it puts around punctuation.
std::string PdfText(const QString& pdf, bool laidOut = false) {
    QStringList arguments{pdf, QStringLiteral("-")};
    if (laidOut) arguments.prepend(QStringLiteral("-layout"));
    const Finished run =
        RunToEnd(QStringLiteral("pdftotext"), arguments, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    QString text = QString::fromStdString(run.out);
    text.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")));
    return text.toStdString();
}

// Only the Hebrew letters, in the order they come; a letter drawn as a pointed form counts as its
// letter.
std::string LettersOf(const std::string& text) {
    QString letters;
    for (const QChar c : QString::fromStdString(text).normalized(QString::NormalizationForm_D))
        if (c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA) letters += c;
    return letters.toStdString();
}

TEST_F(DriverTest, ExportPdfWritesGenesis12AsTextOnPagesWithTitleAndPageNumbers) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text cannot be read";
    ASSERT_TRUE(WriteStoredNumber(store, u"Lesson", 23));  // article 12
    const std::vector<std::string> source =
        SourceRecords(std::string(BOOK_SOURCE_DIR) + "/main-12.txt", 23);
    ASSERT_GT(source.size(), 3u);
    // The first verse as the book has it: its points, each dagesh a combining mark after its
    // letter, its maqafs and the sof pasuq that ends it.
    std::string verse = Copied(source[2]);
    verse.resize(verse.find(kSofPasuq) + std::strlen(kSofPasuq));
    ASSERT_GT(verse.size(), 80u);
    ASSERT_NE(verse.find(kMaqaf), std::string::npos);

    // With the points hidden the text is bare letters: the verse comes back word for word.
    const QString bare = Path("bare.pdf");
    auto hidden = Drive({QStringLiteral("command:140"), QStringLiteral("pdf:") + bare});
    EXPECT_EQ(hidden["exit"], "0");
    EXPECT_EQ(hidden["Points mark"], "off");
    const std::string bareText = PdfText(bare);
    EXPECT_NE(bareText.find(Unpointed(verse)), std::string::npos) << bareText.substr(0, 600);

    // With the points: the verse with every point on its letter, in reading order, and no letter
    // anywhere comes back as a pointed presentation form.
    const QString pointed = Path("pointed.pdf");
    auto shown = Drive({QStringLiteral("command:140"), QStringLiteral("pdf:") + pointed});
    EXPECT_EQ(shown["Points mark"], "on");
    const std::string text = PdfText(pointed);
    EXPECT_NE(text.find(verse), std::string::npos) << text.substr(0, 600);
    const QString all = QString::fromStdString(text);
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("[\\x{FB1D}-\\x{FB4F}]"))));
    EXPECT_EQ(LettersOf(text), LettersOf(bareText));

    // Pages end in form feeds; each begins with its header line: "page / pages" and the title.
    const std::string laidOut = PdfText(bare, true);
    std::vector<std::string> pages;
    for (std::size_t at = 0, end; (end = laidOut.find('\f', at)) != std::string::npos; at = end + 1)
        pages.push_back(laidOut.substr(at, end - at));
    ASSERT_GE(pages.size(), 2u);  // the chapter and its commentary do not fit on one page
    const std::string title = LettersOf(Unpointed(Copied(source[0])));
    std::string body;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::size_t headerEnd = pages[i].find('\n');
        const std::string header = pages[i].substr(0, headerEnd);
        const std::string number = std::to_string(i + 1) + "/" + std::to_string(pages.size());
        EXPECT_NE(header.find(number), std::string::npos) << header;
        EXPECT_NE(LettersOf(header).find(title), std::string::npos) << header;
        if (headerEnd != std::string::npos) body += pages[i].substr(headerEnd);
    }
    // Under the headers every line of the chapter and then of its commentary, each once: no line
    // is lost or repeated where a page ends.
    std::string article;
    for (const std::string& record : source) article += record;
    for (const std::string& record :
         SourceRecords(std::string(BOOK_SOURCE_DIR) + "/commentary-12.txt", 24))
        article += record;
    EXPECT_EQ(LettersOf(body), LettersOf(article));
}

TEST_F(DriverTest, AStepThatCannotBePlayedIsRejectedBeforeAnythingPlays) {
    // No key gives virtual key 7: a usage error, and the reader never starts.
    auto state = Drive({QStringLiteral("scroll:top,3"), QStringLiteral("key:7")});
    EXPECT_EQ(state["exit"], "2");
    EXPECT_EQ(state.count("Lesson"), 0u);
}

TEST_F(DriverTest, APictureThatCannotBeWrittenGivesExitCodeThree) {
    auto state = Drive({QStringLiteral("scroll:top,3")}, Path("no-such-folder/shot.png"));
    EXPECT_EQ(state["exit"], "3");
    EXPECT_EQ(state["Lesson"], "1");  // the state is still printed
    // OK needs an open dialog.
    EXPECT_EQ(Drive({QStringLiteral("ok")})["exit"], "3");
}

TEST_F(DriverTest, ATapOnTheMenuOverflowButtonPlaysAndTheNextStepsToo) {
    // In a narrow window the menu bar folds its titles into an overflow button, whose menu runs
    // an event loop of its own: the tap must not wait on it for ever.
    auto state = Drive({QStringLiteral("resize:120x100"), QStringLiteral("tap:6,10"),
                        QStringLiteral("command:109")});
    EXPECT_EQ(state["exit"], "0");
    EXPECT_NE(state["popup"].find("opened a menu, closed again"), std::string::npos);
    EXPECT_EQ(state["Lesson"], "3");
}

// A menu opened for a picture stays open until the next step, which closes it and plays; the
// strip has three menus, so a fourth cannot be opened.
TEST_F(DriverTest, AMenuStepOpensOneOfTheStripsMenusAndTheNextStepsPlay) {
    auto opened = Drive({QStringLiteral("menu:1"), QStringLiteral("command:109")});
    EXPECT_EQ(opened["exit"], "0");
    EXPECT_EQ(opened["Lesson"], "3");
    EXPECT_EQ(Drive({QStringLiteral("menu:2")})["exit"], "0");
    EXPECT_EQ(Drive({QStringLiteral("menu:3")})["exit"], "3");
}

// The book's panes, the index list and the search keyboard are the reader's own drawing: a Hebrew
// interface, laid out right to left, leaves every pixel of them as the English one has them,
// while the menus and the dialogs' titles speak Hebrew.
TEST_F(DriverTest, InHebrewThePanesTheIndexAndTheKeyboardAreDrawnAsInEnglish) {
    const struct {
        const char* name;
        QStringList steps;
    } cases[] = {
        {"window", {}},
        {"index", {QStringLiteral("command:119")}},
        {"search", {QStringLiteral("command:116"), QStringLiteral("dialog:type:אלהים")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        language = QStringLiteral("en");
        const QString englishPicture = Path("english.png");
        auto english = Drive(c.steps, englishPicture);
        language = QStringLiteral("he");
        const QString hebrewPicture = Path("hebrew.png");
        auto hebrew = Drive(c.steps, hebrewPicture);
        ASSERT_EQ(english["exit"], "0");
        ASSERT_EQ(hebrew["exit"], "0");
        const QImage englishImage(englishPicture), hebrewImage(hebrewPicture);
        ASSERT_FALSE(englishImage.isNull());
        ASSERT_EQ(hebrewImage.size(), englishImage.size());

        // The same panes below the strip, which itself is in Hebrew.
        const int panesTop = Placed(english["TopScrollBar"]).top();
        ASSERT_GT(panesTop, 0);
        EXPECT_EQ(Placed(hebrew["TopScrollBar"]), Placed(english["TopScrollBar"]));
        EXPECT_EQ(Placed(hebrew["BottomScrollBar"]), Placed(english["BottomScrollBar"]));
        QRect same(0, panesTop, englishImage.width(), englishImage.height() - panesTop);
        if (std::string(c.name) == "window") {
            const QRect strip(0, 0, englishImage.width(), panesTop);
            EXPECT_NE(hebrewImage.copy(strip), englishImage.copy(strip));
        } else if (std::string(c.name) == "index") {
            EXPECT_EQ(english["Dialog"], "Choose Section");
            EXPECT_EQ(hebrew["Dialog"], "בחירת פרק");
            EXPECT_EQ(hebrew["Index drawn"], english["Index drawn"]);
            // The dialog covers the window: the whole picture is the index list and its bar.
            EXPECT_EQ(hebrew["Dialog at"], "0,0");
            same = englishImage.rect();
        } else {
            EXPECT_EQ(hebrew["search box"], "אלהים");
            EXPECT_EQ(hebrew["Dialog at"], english["Dialog at"]);
            EXPECT_EQ(hebrew["keyboard at"], english["keyboard at"]);
            int dialogX = 0, dialogY = 0, keyboardX = 0, keyboardY = 0;
            ASSERT_EQ(std::sscanf(english["Dialog at"].c_str(), "%d,%d", &dialogX, &dialogY), 2);
            ASSERT_EQ(std::sscanf(english["keyboard at"].c_str(), "%d,%d", &keyboardX, &keyboardY),
                      2);
            // The letter keys, three rows of nine.
            same = QRect(dialogX + keyboardX, dialogY + keyboardY, 9 * 17, 3 * 25);
        }
        EXPECT_TRUE(hebrewImage.copy(same) == englishImage.copy(same))
            << "the pictures part within " << same.x() << "," << same.y() << " " << same.width()
            << "x" << same.height();
    }
}

}  // namespace

// An empty store: the first run opens the font chooser over the shown window. Cancelled, it
// leaves the face unchosen, so the next start asks again; after it the panes take the settings
// and the whole window, lower frame included, is drawn again.
TEST(DriverFirstRun, AnEmptyStoreAsksForAFontAndThenShowsTheWholeFrame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("settings.sqlite"));
    const QString png = dir.filePath(QStringLiteral("first-run.png"));
    const auto drive = [&](QStringList steps) {
        const Finished run =
            RunToEnd(QStringLiteral(DRIVER_PATH),
                     QStringList{QStringLiteral("--store"), store, QStringLiteral("--size"),
                                 QStringLiteral("480x640"), QStringLiteral("--png"), png} +
                         steps,
                     ReaderEnvironment(dir.path(), dir.path()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ParseState(run.out);
    };

    auto state = drive({});
    EXPECT_EQ(state["Dialog"], "Choose Font");
    EXPECT_EQ(state["Dialog size"], "480x640");  // over the whole window
    EXPECT_EQ(state["Lesson"], "1");
    EXPECT_EQ(StoredValue(store, "FontName"), "");

    state = drive({QStringLiteral("cancel")});
    EXPECT_EQ(state.count("Dialog"), 0u);
    const QImage image(png);
    const std::vector<int> red = RedRows(image, 400);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(image.pixelColor(2, red[0] + 3), QColor(238, 255, 255));
}
