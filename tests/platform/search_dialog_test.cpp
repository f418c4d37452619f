// The search dialog offscreen: taps on its keyboard, the text box in every layout, OK and Cancel.
// OK runs the search on the program's own book; with no panes, a string the book lacks ends in
// "Not Found!", which a recording message box takes.

#include "platform/search_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstring>

#include "platform/reader_colours.h"
#include "recording_message_box.h"
#include "settings/flags.h"

namespace {

std::string Stored(const AppState& app) {
    return std::string(reinterpret_cast<const char*>(app.SearchString));
}

class SearchDialogTest : public ::testing::Test {
  protected:
    void Open(std::int32_t layout, const std::string& stored = "") {
        app.PaneSettings.FontAsciiBase = layout;
        std::memset(app.SearchString, 0, sizeof(app.SearchString));
        std::memcpy(app.SearchString, stored.data(), stored.size());
        dialog = std::make_unique<SearchDialog>(app, nullptr);
    }

    // A real mouse press on the keyboard picture at (rx, ry) of the picture.
    void Click(int rx, int ry) {
        QWidget* keyboard = dialog->Keyboard();
        const QPointF local(rx, ry);
        QMouseEvent press(QEvent::MouseButtonPress, local, keyboard->mapToGlobal(local),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(keyboard, &press);
    }
    // The key at a position: the middle of its cell.
    void ClickKey(int position) {
        if (position == 0) return Click(77, 85);
        const int row = (position - 1) / 9;
        const int column = 8 - (position - 1) % 9;
        Click(column * kKeyWidth + 8, row * kKeyHeight + 12);
    }
    std::u16string BoxText() const {
        const QString text = dialog->TextBox()->text();
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size()));
    }

    RecordingMessageBox messages;
    AppState app;
    std::unique_ptr<SearchDialog> dialog;
};

TEST_F(SearchDialogTest, ThreeKeysReadInTheOrderTappedAndStoreInDisplayOrder) {
    Open(1488);
    for (int position : {1, 2, 3}) ClickKey(position);
    // The box holds reading order (alef, bet, gimel); its display order is gimel, bet, alef.
    EXPECT_EQ(BoxText(), u"\u05D0\u05D1\u05D2");
    EXPECT_EQ(dialog->TextBox()->cursorPosition(), 3);
    dialog->accept();  // the book has no such word: "Not Found!"
    EXPECT_EQ(Stored(app), "cba");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"Not Found!");
    EXPECT_EQ(messages.shown[0].caption, u"Kelvane (Orlimet)");
    EXPECT_EQ(messages.shown[0].owner, dialog->Handle());  // owned by the dialog
    EXPECT_NE(dialog->Handle(), WindowHandle::MainWindow);
}

TEST_F(SearchDialogTest, AfterNotFoundTheTextIsSelectedAndTheNextKeyReplacesIt) {
    Open(1488);
    for (int position : {1, 2, 3}) ClickKey(position);
    dialog->accept();
    EXPECT_EQ(dialog->result(), 0);  // still open
    EXPECT_EQ(dialog->TextBox()->selectedText().size(), 3);
    ClickKey(27);
    EXPECT_EQ(BoxText(), u"\u05EA");
}

TEST_F(SearchDialogTest, SpacesThenALetterStoreTheLetterAndOneSpace) {
    Open(1488);
    ClickKey(0);
    ClickKey(0);
    ClickKey(1);
    EXPECT_EQ(BoxText(), u"  \u05D0");  // read: two spaces, then alef in front of them
    dialog->accept();
    EXPECT_EQ(Stored(app), "a ");
}

TEST_F(SearchDialogTest, EveryLayoutShowsHebrewAndStoresTheKeysCodes) {
    for (std::int32_t layout : {1488, 128, 224, 97}) {
        Open(layout);
        ClickKey(1);
        ClickKey(12);  // final kaf
        EXPECT_EQ(BoxText(), u"\u05D0\u05DA") << layout;
        dialog->accept();
        EXPECT_EQ(Stored(app), "ka") << layout;
    }
}

// Layout 128 puts the letters of some pairs on the positions of other letter forms: the box shows
// what the stored codes stand for, as under Unicode.
TEST_F(SearchDialogTest, StoredPairsShowUnderLayout128AsUnderUnicode) {
    // Qamats with final kaf and dagesh; qamats, then yod with dagesh; holam with lamed and dagesh.
    for (const std::string stored : {"\x11", "\x16\x4C", "\x59"}) {
        Open(1488, stored);
        const std::u16string unicode = BoxText();
        Open(128, stored);
        EXPECT_EQ(BoxText(), unicode) << int(stored[0]);
    }
}

TEST_F(SearchDialogTest, TypedTextAndWildcardsAreKept) {
    Open(224);
    dialog->TextBox()->setText(QString::fromUtf16(u"\u05D0*\u05D1?"));  // read: alef * bet ?
    dialog->accept();
    EXPECT_EQ(Stored(app), "?b*a");
}

TEST_F(SearchDialogTest, OkWithoutAnEditKeepsTheStringWithAndWithoutReverse) {
    // Letters, a wildcard, a space and a bracket: display order, as stored.
    const std::string stored = "q( b*a";
    for (std::int32_t layout : {1488, 224, 97}) {
        for (bool reverse : {false, true}) {
            app.Flags = reverse ? kFlagReverse : 0;
            Open(layout, stored);
            dialog->accept();
            EXPECT_EQ(Stored(app), stored) << layout << (reverse ? " reversed" : "");
        }
    }
}

TEST_F(SearchDialogTest, TheBoxTakesThirtyThreeCharactersAndStoresThemWhole) {
    Open(1488);
    for (int i = 0; i < 40; ++i) ClickKey(1 + i % 27);
    EXPECT_EQ(BoxText().size(), 33u);
    dialog->accept();
    EXPECT_EQ(Stored(app).size(), 33u);
}

TEST_F(SearchDialogTest, CancelAfterEditingKeepsTheString) {
    Open(1488, "ba");
    ClickKey(5);
    dialog->reject();
    EXPECT_EQ(Stored(app), "ba");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SearchDialogTest, OkWithAnEmptyBoxEmptiesTheStringWithoutSearching) {
    Open(1488, "ba");
    dialog->TextBox()->clear();
    dialog->accept();
    EXPECT_EQ(Stored(app), "");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SearchDialogTest, TheKeyboardStandsAtItsDialogUnitsAndTapsOutsideItDoNothing) {
    Open(1488);
    const DialogBaseUnits units = dialog->BaseUnits();
    EXPECT_GT(units.horizontal, 0);
    EXPECT_GT(units.vertical, 0);
    EXPECT_EQ(dialog->Keyboard()->pos(), QPoint(7 * units.horizontal / 4, 71 * units.vertical / 8));
    Click(10, 85);      // the band left of the space bar
    dialog->Tap(2, 2);  // the dialog's corner
    EXPECT_EQ(BoxText(), u"");
}

TEST_F(SearchDialogTest, DriverStepsTypeAndTapKeys) {
    Open(1488);
    ASSERT_TRUE(dialog->PlayStep("key:1"));
    ASSERT_TRUE(dialog->PlayStep("type:\xd7\x91*"));  // bet and a star typed after the alef
    EXPECT_EQ(BoxText(), u"\u05D0\u05D1*");
    ASSERT_TRUE(dialog->PlayStep("select-all"));
    ASSERT_TRUE(dialog->PlayStep("key:0"));
    EXPECT_EQ(BoxText(), u" ");
    EXPECT_FALSE(dialog->PlayStep("key:28"));
    EXPECT_FALSE(dialog->PlayStep("press"));
}

TEST(KeyboardPicture, DrawsTheGridAndTheSpaceBar) {
    const QImage picture = KeyboardPicture::Draw();
    ASSERT_EQ(picture.size(), QSize(154, 95));
    const auto black = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 128; };
    for (int x : {0, 17, 34, 136, 153}) EXPECT_TRUE(black(x, 3)) << x;
    for (int y : {0, 25, 50, 75}) EXPECT_TRUE(black(5, y)) << y;
    EXPECT_TRUE(black(77, 79));   // the space bar's top edge
    EXPECT_TRUE(black(77, 94));   // and its bottom edge
    EXPECT_FALSE(black(77, 86));  // inside it
    EXPECT_FALSE(black(10, 86));  // beside it
}

TEST(KeyboardPicture, AtNightTheLinesAreTheTextColourOnThePaper) {
    const QImage picture = KeyboardPicture::Draw(kNightPalette);
    const QColor paper = QColorOf(kNightPalette.paper);
    const QColor ink = QColorOf(kNightPalette.text);
    EXPECT_EQ(picture.pixelColor(0, 3), ink);  // a grid line
    EXPECT_EQ(picture.pixelColor(5, 25), ink);
    EXPECT_EQ(picture.pixelColor(77, 86), paper);  // inside the space bar
    EXPECT_EQ(picture.pixelColor(10, 86), paper);
}

}  // namespace
