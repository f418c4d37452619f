// What a screen reader finds in the reader's windows, read through Qt's accessibility interfaces
// on the offscreen platform: every control named, and the reading panes as text objects whose
// caret follows the top line and whose selection shows the search hit.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/event_codes.h"
#include "core/unpointed.h"
#include "core/utf8.h"
#include "platform/about_box.h"
#include "platform/command_strip.h"
#include "platform/drawn_parts_accessible.h"
#include "platform/font_chooser_dialog.h"
#include "platform/index_dialog_window.h"
#include "platform/main_window.h"
#include "platform/main_window_scroll_bars.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_session.h"
#include "platform/search_dialog.h"
#include "recording_message_box.h"
#include "recording_window_events.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"
#include "textpane/copy_text.h"
#include "textpane/layout.h"
#include "textpane/pane_text.h"

namespace {

// Returns the name a screen reader would read for the object; the "<no interface>" marker keeps a
// missing interface apart from an empty name in the failure message.
std::string AccessibleName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name).toStdString() : "<no interface>";
}

// One accessibility event as the hook received it, kept so a test can check afterwards which
// interface was told what; the id is QAccessible::uniqueId, so it can be compared with the id of
// an interface looked up later.
struct Seen {
    QAccessible::Event type;
    QAccessible::Id id;
    // Stays -1 for every event that is not a text cursor event, as RecordEvent sets it.
    int cursor;  // for text events
};
// File-wide because RecordEvent is a plain function handed to ReplaceScreenReader and cannot
// capture; the fixture points it at its own vector in SetUp and nulls it in TearDown.
std::vector<Seen>* seenEvents = nullptr;

// Hook that receives the accessibility events; events that arrive while no fixture test is running
// are dropped by the null check.
void RecordEvent(QAccessibleEvent* event) {
    if (!seenEvents) return;
    int cursor = -1;
    // Only caret events carry a position, so the cast fails for every other event type and leaves
    // -1.
    if (auto* text = dynamic_cast<QAccessibleTextCursorEvent*>(event))
        cursor = text->cursorPosition();
    // The interface is stored as its unique id rather than as a pointer, so a test can compare it
    // with the id of an interface it looked up itself.
    seenEvents->push_back(
        {event->type(), QAccessible::uniqueId(event->accessibleInterface()), cursor});
}

// The child of iface with that role and name, or none.
QAccessibleInterface* ChildNamed(QAccessibleInterface* iface, QAccessible::Role role,
                                 const QString& name) {
    // Looks only at direct children, and the first match wins; a null iface makes the loop
    // condition false, so the function returns nullptr.
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child && child->role() == role && child->text(QAccessible::Name) == name) return child;
    }
    return nullptr;
}

// Converts a Qt string to std::u16string so it can be compared with the pane's own UTF-16 text and
// titles.
std::u16string ToU16(const QString& s) {
    return s.toStdU16String();
}

// The reader on a settings store of its own, offscreen. The dialogs that come up go to
// whenModal; running plays once the event loop runs, then the reader exits.
class ReaderAccessibilityTest : public ::testing::Test {
  protected:
    // Settings go to a SQLite file in the test's own temporary folder, so one test never sees
    // another test's saved state.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetCurrentSettingsStore(OpenSqliteSettingsStore(
            folder.filePath(QStringLiteral("settings.sqlite")).toStdString()));
        seenEvents = &events;
        // The receiver that was there before is kept so TearDown can put it back.
        previousReceiver = ReplaceScreenReader(RecordEvent);
    }
    // Undoes SetUp in reverse order: the hook goes first, then the event vector, and the store is
    // unset before the folder member that holds its file is destroyed with the fixture.
    void TearDown() override {
        ReplaceScreenReader(previousReceiver);
        seenEvents = nullptr;
        SetCurrentSettingsStore(nullptr);
    }

    // Runs a whole reader session with a 480 by 640 client area; session and watch are locals, so
    // both live exactly as long as Run does.
    void RunReader(const std::function<void(QWidget*)>& whenModal,
                   const std::function<void(ReaderSession&)>& running) {
        ReaderSession session(QtWindowServicesOptions{.clientSize = {480, 640}});
        QTimer watch;
        watch.setInterval(1);
        // Polls every millisecond because a modal dialog runs its own loop; the "seen" property
        // hands each dialog to whenModal once, though the timer fires many times while the dialog
        // stays open.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Skips when there is no modal dialog, when it is not yet shown, or when it was
            // already handled.
            if (!modal || !modal->isVisible() || modal->property("seen").toBool()) return;
            modal->setProperty("seen", true);
            whenModal(modal);
        });
        watch.start();
        session.Run([&] {
            // Posting with singleShot(0) runs running from inside the event loop, where the
            // dialogs it opens can be shown and the watch timer can still fire.
            QTimer::singleShot(0, [&] {
                running(session);
                // The exit command is sent after running returns, even when an ASSERT inside it
                // returned early, so Run always ends.
                session.Events().OnCommand(kCmdExit);
            });
        });
    }

    // Lets the drawing just asked for happen, and what follows it.
    static void Settle() {
        // A fixed four passes, not a wait for a condition: work posted more than a few passes deep
        // would not be waited for.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }

    // Removed with the fixture; SetUp asserts that it was created.
    QTemporaryDir folder;
    std::vector<Seen> events;
    // Holds whatever receiver was installed before SetUp, so TearDown can restore it.
    ScreenReaderReceiver previousReceiver = nullptr;
};

// The first run's font chooser is taken as it comes.
void AcceptFontChooser(QWidget* modal) {
    // For any other dialog the cast gives null and nothing happens, so callers can pass every
    // modal dialog through this function first.
    if (auto* chooser = dynamic_cast<FontChooserDialog*>(modal)) chooser->accept();
}

// The text of the pane's laid-out line, converted on its own: what the line shows, in reading
// order.
std::u16string LineText(const TextPane& pane, std::size_t line) {
    // The entry indexes the pane's code buffer; the right-to-left style bit makes CodesToUnicode
    // give reading order, and a failed UTF-8 conversion gives an empty string.
    const LineEntry& entry = pane.lines[line];
    return Utf8ToUtf16(CodesToUnicode(pane.text.get() + entry.start, entry.length,
                                      (entry.style & kStyleRightToLeft) != 0))
        .value_or(u"");
}

}  // namespace

// Builds the main window, the search dialog, the font chooser and the about box without showing
// any of them, and reads each control's name through its accessibility interface.
TEST(AccessibleNames, EveryControlIsNamed) {
    RecordingWindowEvents events;
    MainWindow window(events, QSize(320, 240));
    CommandStrip* strip = window.CreateCommandStrip();
    // Both bars have to be created for Bar to return a control; the ASSERT in the loop catches a
    // null one.
    window.ScrollBars().Create(ScrollBarId::Top, 300, 0);
    window.ScrollBars().Create(ScrollBarId::Bottom, 300, 120);

    RecordingMessageBox messages;
    AppState app;
    SearchDialog search(app, nullptr);

    PaneSettings block{};
    QtDrawSurface surface(1, 1);
    // The chooser gets a settings block and a 1 by 1 drawing surface.
    FontChooserDialog chooser(nullptr, &block, &surface);

    AboutBox about(nullptr, [](const char16_t*) {});

    const struct {
        QObject* control;
        const char* name;
    } expected[] = {
        {strip->ToolButtons().at(0), "Previous Article"},
        {strip->ToolButtons().at(1), "Choose Article"},
        {strip->ToolButtons().at(2), "Next Article"},
        {strip->ToolButtons().at(3), "Choose Font"},
        {strip->ToolButtons().at(4), "Search"},
        {strip->ToolButtons().at(5), "Search Again"},
        {strip->CloseButton(), "Close"},
        {window.ScrollBars().Bar(ScrollBarId::Top), "Main text position"},
        {window.ScrollBars().Bar(ScrollBarId::Bottom), "Commentary position"},
        {search.TextBox(), "Search"},
        {chooser.FaceList(), "Font face"},
        {chooser.SizeList(), "Font size"},
        {chooser.Preview(), "Preview"},
        {about.Logo(), "Logo"},
    };
    // ASSERT rather than EXPECT, because the failure message dereferences row.control.
    for (const auto& row : expected) {
        ASSERT_TRUE(row.control) << row.name;
        EXPECT_EQ(AccessibleName(row.control), row.name) << row.control->metaObject()->className();
    }
    // The tooltips stay as they were: the name is the tooltip's text, not a replacement of it.
    EXPECT_EQ(strip->ToolButtons().at(3)->toolTip(), QStringLiteral("Choose Font"));
}

// The search dialog's drawn keyboard is exposed as a group of button children, each with a
// position and a press action.
TEST(AccessibleKeyboard, EveryKeyIsAButtonNamedByItsLetterThatTypesIt) {
    RecordingMessageBox messages;
    AppState app;
    app.PaneSettings.FontAsciiBase = 1488;
    SearchDialog search(app, nullptr);
    QAccessibleInterface* keyboard = QAccessible::queryAccessibleInterface(search.Keyboard());
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->role(), QAccessible::Grouping);
    EXPECT_EQ(keyboard->text(QAccessible::Name), QStringLiteral("Keyboard"));
    // 28 children: the table below reaches index 27, the space key, and key 26 is the last letter.
    ASSERT_EQ(keyboard->childCount(), 28);
    const struct {
        int child;
        const char* name;
        QPoint at;  // the key's top-left corner in the picture
    } keys[] = {
        {0, "א", {136, 0}},   {8, "ט", {0, 0}},   {9, "י", {136, 25}},     {10, "כ", {119, 25}},
        {11, "ך", {102, 25}}, {26, "ת", {0, 50}}, {27, "space", {34, 79}},
    };
    // Each key has to round-trip through parent and indexOfChild, and its rectangle is in global
    // coordinates, hence mapToGlobal of the corner inside the keyboard picture.
    for (const auto& k : keys) {
        QAccessibleInterface* key = keyboard->child(k.child);
        ASSERT_TRUE(key) << k.child;
        EXPECT_EQ(key->role(), QAccessible::Button);
        EXPECT_EQ(key->text(QAccessible::Name).toStdString(), k.name);
        EXPECT_EQ(key->parent(), keyboard);
        EXPECT_EQ(keyboard->indexOfChild(key), k.child);
        EXPECT_EQ(key->rect().topLeft(), search.Keyboard()->mapToGlobal(k.at)) << k.name;
    }
    // Pressed, a key types its letter as a tap on it does.
    for (int child : {1, 27, 0}) {
        QAccessibleActionInterface* action = keyboard->child(child)->actionInterface();
        ASSERT_TRUE(action);
        action->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(search.TextBox()->text(), QStringLiteral("ב א"));
}

// The widgets that take the keyboard, one Tab after another from start, until the focus comes
// back to start (at most limit steps).
std::vector<QWidget*> TabWalk(QDialog& dialog, QWidget* start, int limit = 10) {
    // The dialog is shown and activated first, because focus cannot move inside a window that is
    // not shown.
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    start->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> seen{QApplication::focusWidget()};
    for (int i = 0; i < limit; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) break;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab goes straight to the focused widget, which passes it on to the next widget in
        // the focus chain.
        QApplication::sendEvent(focus, &tab);
        seen.push_back(QApplication::focusWidget());
        // The check comes after the push, so a walk that closes its loop ends with start twice,
        // first and last.
        if (seen.back() == start) break;
    }
    return seen;
}

// Each dialog's expected walk lists its focus chain in order and ends back at the widget it
// started from.
TEST(KeyboardOnly, TabWalksEveryDialogsControlsInOrderAndBack) {
    RecordingMessageBox messages;
    AppState app;
    SearchDialog search(app, nullptr);
    QList<QAbstractButton*> searchButtons = search.findChild<QDialogButtonBox*>()->buttons();
    ASSERT_EQ(searchButtons.size(), 2);
    EXPECT_EQ(TabWalk(search, search.TextBox()),
              (std::vector<QWidget*>{search.TextBox(), static_cast<QWidget*>(searchButtons[0]),
                                     searchButtons[1], search.TextBox()}));
    // Closes the search dialog before the next dialog is built and shown.
    search.reject();

    PaneSettings block{};
    QtDrawSurface surface(1, 1);
    FontChooserDialog chooser(nullptr, &block, &surface);
    chooser.resize(480, 640);
    QDialogButtonBox* okCancel = chooser.findChild<QDialogButtonBox*>();
    // Taken from the button box by their roles, so the list does not depend on the order of the
    // buttons.
    QWidget* ok = okCancel->button(QDialogButtonBox::Ok);
    QWidget* cancel = okCancel->button(QDialogButtonBox::Cancel);
    // The preview passes Tab on, so it is no trap.
    EXPECT_EQ(
        TabWalk(chooser, chooser.FaceList()),
        (std::vector<QWidget*>{chooser.FaceList(), chooser.SizeList(), chooser.LayoutButton(1015),
                               chooser.Preview(), ok, cancel, chooser.FaceList()}));
    // Checks that focus passing through the preview did not insert a tab character into its text.
    EXPECT_TRUE(chooser.Preview()->toPlainText().indexOf(QLatin1Char('\t')) < 0);
    chooser.reject();

    AboutBox about(nullptr, [](const char16_t*) {});
    // The first QPushButton under the dialog.
    QPushButton* aboutOk = about.findChild<QPushButton*>();
    EXPECT_EQ(TabWalk(about, about.Link()),
              (std::vector<QWidget*>{about.Link(), static_cast<QWidget*>(aboutOk), about.Link()}));
    about.reject();
}

// Compares grabbed pictures of the link: the focus frame has to appear only when the focus arrives
// by a key.
TEST(KeyboardOnly, TheLinkShowsAFrameWhenTheKeysBringTheFocusAndNoneOtherwise) {
    AboutBox about(nullptr, [](const char16_t*) {});
    about.show();
    about.activateWindow();
    QApplication::processEvents();
    LinkButton* link = about.Link();
    // The focus is cleared before the plain picture is taken, so the baseline has no frame.
    link->clearFocus();
    const QImage plain = link->grab().toImage();
    // The reason given when a window is activated, as when the box opens.
    link->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(link->grab().toImage(), plain);  // the box as it opens looks as before
    link->clearFocus();
    // A Tab focus reason stands for a keyboard move, and the picture then has to differ.
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_NE(link->grab().toImage(), plain);
    // Once the focus is lost the frame is gone and the picture matches the plain one again.
    link->clearFocus();
    EXPECT_EQ(link->grab().toImage(), plain);
}

// Each Alt and letter has to leave a QMenu as the active popup.
TEST(KeyboardOnly, AltAndAMenusLetterOpensItsMenuWhoseCaptionsStayTheSame) {
    RecordingWindowEvents events;
    MainWindow window(events, QSize(320, 240));
    CommandStrip* strip = window.CreateCommandStrip();
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    const struct {
        Qt::Key key;
        const char* caption;
    } menus[] = {{Qt::Key_F, "File"}, {Qt::Key_G, "Go"}, {Qt::Key_B, "Bottom"}};
    for (const auto& m : menus) {
        QTest::keyClick(&window, m.key, Qt::AltModifier);
        QApplication::processEvents();
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << m.caption;
        // The '&' mnemonic markers are taken out, so the check compares the caption as read.
        EXPECT_EQ(popup->title().remove(QLatin1Char('&')).toStdString(), m.caption);
        // The popup is closed before the next key, so activePopupWidget refers to the next menu.
        popup->close();
        QApplication::processEvents();
    }
    // Opening a menu and closing it without choosing an item sends no command.
    EXPECT_TRUE(events.commands.empty());
    (void)strip;
}

TEST_F(ReaderAccessibilityTest, ThePanesAreTextWhoseCaretFollowsTheTopLine) {
    RunReader(AcceptFontChooser, [&](ReaderSession& session) {
        Settle();
        // The window is activated and focused before its state is read, so the focused flags below
        // reflect the start of the session.
        QWidget* window = session.Services().Window();
        QAccessibleInterface* windowIface = QAccessible::queryAccessibleInterface(window);
        ASSERT_TRUE(windowIface);
        window->activateWindow();
        window->setFocus();
        Settle();
        // The two panes are direct children of the window with the EditableText role, told apart
        // only by their names.
        QAccessibleInterface* main =
            ChildNamed(windowIface, QAccessible::EditableText, QStringLiteral("Main text"));
        QAccessibleInterface* commentary =
            ChildNamed(windowIface, QAccessible::EditableText, QStringLiteral("Commentary"));
        ASSERT_TRUE(main);
        ASSERT_TRUE(commentary);
        EXPECT_EQ(main->parent(), windowIface);
        EXPECT_EQ(windowIface->role(), QAccessible::Window);
        EXPECT_EQ(windowIface->text(QAccessible::Name), QStringLiteral("Kelvane (Orlimet)"));
        EXPECT_TRUE(main->state().readOnly);
        EXPECT_TRUE(main->state().focused);  // the keys page the main text at the start
        EXPECT_FALSE(commentary->state().focused);
        QAccessibleTextInterface* text = main->textInterface();
        ASSERT_TRUE(text);

        // Genesis 1:1 with its points, in reading order, as Copy gives it.
        const TextPane& pane = *session.App().TopPane;
        // The whole text is read by asking for the range from 0 to characterCount.
        const std::u16string all = ToU16(text->text(0, text->characterCount()));
        EXPECT_NE(all.find(u"בְּרֵאשִׁית בָּרָא"), std::u16string::npos);
        EXPECT_EQ(ToU16(main->text(QAccessible::Description)), PaneTitle(pane));
        EXPECT_FALSE(main->text(QAccessible::Description).isEmpty());
        EXPECT_EQ(text->cursorPosition(), 0);
        EXPECT_EQ(text->selectionCount(), 0);
        // The text read starts with the pane's title.
        EXPECT_EQ(all.substr(0, PaneTitle(pane).size()), PaneTitle(pane));

        // A page down: the caret stands where the new top line begins, and a screen reader is
        // told so.
        events.clear();
        session.Events().OnKeyDown(kVkNext);
        Settle();
        ASSERT_GT(pane.topRow, 0);
        const std::size_t top = TopLineIndex(pane);
        ASSERT_EQ(pane.lines[top].firstWordWidth, 0);
        const int caret = text->cursorPosition();
        EXPECT_GT(caret, 0);
        int start = 0;
        int end = 0;
        // With LineBoundary, the line at the caret has to begin exactly at the caret.
        const std::u16string line =
            ToU16(text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end));
        EXPECT_EQ(start, caret);
        // The line as read may carry the space the break fell on.
        EXPECT_EQ(line.substr(0, LineText(pane, top).size()), LineText(pane, top));
        // The caret event has to name this pane's interface and carry the same position the text
        // interface reports.
        const QAccessible::Id mainId = QAccessible::uniqueId(main);
        bool told = false;
        for (const Seen& seen : events)
            told |= seen.type == QAccessible::TextCaretMoved && seen.id == mainId &&
                    seen.cursor == caret;
        EXPECT_TRUE(told);

        // The line before it ends where it begins.
        int beforeStart = 0;
        int beforeEnd = 0;
        // The line before the caret has to end where the top line begins and start before it.
        text->textBeforeOffset(caret, QAccessible::LineBoundary, &beforeStart, &beforeEnd);
        EXPECT_EQ(beforeEnd, caret);
        EXPECT_LT(beforeStart, caret);

        // The next article and a zoom step lay the text out anew: the screen reader is told the
        // new text and where the caret stands in it, and for the article its new title.
        const auto sent = [&](QAccessible::Event type) {
            for (const Seen& seen : events)
                if (seen.type == type && seen.id == mainId) return true;
            return false;
        };
        events.clear();
        session.Events().OnCommand(kCmdNextArticle);
        Settle();
        EXPECT_EQ(main->text(QAccessible::Description), QStringLiteral("בְּרֵאשִׁית פֶּרֶק ב"));
        EXPECT_EQ(text->cursorPosition(), 0);
        EXPECT_TRUE(sent(QAccessible::TextUpdated));
        EXPECT_TRUE(sent(QAccessible::DescriptionChanged));
        EXPECT_TRUE(sent(QAccessible::TextCaretMoved));
        events.clear();
        // A zoom lays the text out again but keeps the article, so there is no DescriptionChanged
        // event.
        session.Events().OnZoom(ZoomStep::In);
        Settle();
        EXPECT_TRUE(sent(QAccessible::TextUpdated));
        EXPECT_TRUE(sent(QAccessible::TextCaretMoved));
        EXPECT_FALSE(sent(QAccessible::DescriptionChanged));
    });
}

TEST_F(ReaderAccessibilityTest, ASearchHitIsTheSelectionAndItsLineIsRead) {
    RunReader(
        [](QWidget* modal) {
            AcceptFontChooser(modal);
            if (auto* search = dynamic_cast<SearchDialog*>(modal)) {
                search->PlayStep("type:ויתחבא");
                search->accept();
            }
        },
        [&](ReaderSession& session) {
            Settle();
            QAccessibleInterface* windowIface =
                QAccessible::queryAccessibleInterface(session.Services().Window());
            QAccessibleInterface* main =
                ChildNamed(windowIface, QAccessible::EditableText, QStringLiteral("Main text"));
            ASSERT_TRUE(main);
            // Kept so the test can show that the search moved to another article.
            const QString titleBefore = main->text(QAccessible::Description);
            events.clear();
            session.Events().OnCommand(kCmdSearch);
            Settle();
            // Genesis 3:8, in the third article.
            QAccessibleTextInterface* text = main->textInterface();
            // Exactly one selection: the search hit.
            ASSERT_EQ(text->selectionCount(), 1);
            int start = 0;
            int end = 0;
            text->selection(0, &start, &end);
            // WithoutPoints strips the points from the selected text so it compares with the word
            // as typed.
            EXPECT_EQ(WithoutPoints(ToU16(text->text(start, end))), u"ויתחבא");
            EXPECT_NE(main->text(QAccessible::Description), titleBefore);
            // The hit is on the lines shown, at or after the caret's top line.
            EXPECT_LE(text->cursorPosition(), start);
            // A non-empty rectangle means the hit is laid out on the lines shown.
            EXPECT_FALSE(text->characterRect(start).isEmpty());
            const QAccessible::Id mainId = QAccessible::uniqueId(main);
            bool selected = false;
            bool described = false;
            for (const Seen& seen : events) {
                selected |= seen.type == QAccessible::TextSelectionChanged && seen.id == mainId;
                described |= seen.type == QAccessible::DescriptionChanged && seen.id == mainId;
            }
            EXPECT_TRUE(selected);
            EXPECT_TRUE(described);
        });
}

TEST_F(ReaderAccessibilityTest, TheIndexIsATreeOfItsLinesThatTheKeysWalk) {
    // Filled in by the dialog callback and read both inside running and after the session ends.
    std::uint16_t chosen = 0;
    RunReader(
        [&](QWidget* modal) {
            AcceptFontChooser(modal);
            auto* dialog = dynamic_cast<IndexDialogWidget*>(modal);
            if (!dialog) return;
            QAccessibleInterface* tree = ChildNamed(QAccessible::queryAccessibleInterface(dialog),
                                                    QAccessible::Tree, QStringLiteral("Sections"));
            ASSERT_TRUE(tree);
            // The bookmarks heading, the bookmark of chapter 1, then the 24 chapters.
            ASSERT_EQ(tree->childCount(), 26);
            QAccessibleInterface* heading = tree->child(0);
            EXPECT_EQ(heading->role(), QAccessible::TreeItem);
            EXPECT_TRUE(heading->state().expandable);
            EXPECT_TRUE(heading->state().expanded);
            EXPECT_EQ(tree->child(1)->text(QAccessible::Name), QStringLiteral("פרק א"));
            EXPECT_EQ(tree->child(1)->text(QAccessible::Description),
                      QStringLiteral("bookmark, level 2"));
            EXPECT_EQ(tree->child(13)->text(QAccessible::Name), QStringLiteral("פרק יב"));
            EXPECT_EQ(tree->child(13)->text(QAccessible::Description), QStringLiteral("level 1"));
            EXPECT_FALSE(tree->child(13)->state().expandable);
            // Before any key the current item is the chapter the dialog opened on.
            ASSERT_TRUE(tree->focusChild());
            EXPECT_EQ(tree->indexOfChild(tree->focusChild()), 2);

            // Sends the key to the dialog itself, then lets the resulting painting and events
            // happen.
            const auto press = [dialog](int key) {
                QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(dialog, &event);
                Settle();
            };
            press(Qt::Key_Down);  // shows the focus where it is
            EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), QStringLiteral("פרק א"));
            // Cleared after the first Down, so the last event recorded comes from the eleventh of
            // the next moves.
            events.clear();
            for (int i = 0; i < 11; ++i) press(Qt::Key_Down);
            QAccessibleInterface* twelve = tree->focusChild();
            ASSERT_TRUE(twelve);
            EXPECT_EQ(twelve->text(QAccessible::Name), QStringLiteral("פרק יב"));
            EXPECT_TRUE(twelve->state().selected);
            EXPECT_FALSE(twelve->state().offscreen);  // scrolled into the page
            ASSERT_FALSE(events.empty());
            // The last event is a Focus event on the item the keys reached.
            EXPECT_EQ(events.back().type, QAccessible::Focus);
            EXPECT_EQ(events.back().id, QAccessible::uniqueId(twelve));

            // Left on the heading closes it: its bookmark is no longer an item.
            for (int i = 0; i < 13; ++i) press(Qt::Key_Up);
            EXPECT_EQ(tree->indexOfChild(tree->focusChild()), 0);
            press(Qt::Key_Left);
            EXPECT_TRUE(heading->state().collapsed);
            // A collapsed heading's entries are not items at all, so the count falls by one.
            EXPECT_EQ(tree->childCount(), 25);
            press(Qt::Key_Right);
            EXPECT_EQ(tree->childCount(), 26);

            // The heading is expanded again, so thirteen Downs from the heading reach index 13
            // once more.
            for (int i = 0; i < 13; ++i) press(Qt::Key_Down);
            EXPECT_EQ(tree->focusChild()->text(QAccessible::Name), QStringLiteral("פרק יב"));
            press(Qt::Key_Return);
            // Read after Return, which closes the dialog.
            chosen = dialog->Result();
        },
        [&](ReaderSession& session) {
            // Bookmarking first gives the index its bookmarks heading with one bookmark under it,
            // as the tree checks expect; choosing an article then opens the dialog.
            session.Events().OnCommand(kCmdBookmark);
            session.Events().OnCommand(kCmdChooseArticle);
            Settle();
            // The lesson opened is the one the dialog returned.
            EXPECT_EQ(session.App().Lesson, chosen);
            QAccessibleInterface* main =
                ChildNamed(QAccessible::queryAccessibleInterface(session.Services().Window()),
                           QAccessible::EditableText, QStringLiteral("Main text"));
            ASSERT_TRUE(main);
            EXPECT_NE(main->text(QAccessible::Description).indexOf(QStringLiteral("יב")), -1);
        });
    // Nonzero only if the dialog callback ran and read a result.
    EXPECT_NE(chosen, 0);
}

TEST_F(ReaderAccessibilityTest, TheKeyboardAloneOpensChapterTwelveSearchesItAndBookmarksIt) {
    RunReader(
        [](QWidget* modal) {
            AcceptFontChooser(modal);
            if (auto* index = dynamic_cast<IndexDialogWidget*>(modal)) {
                // The first Down shows the focus on chapter 1, eleven more reach chapter 12.
                for (int i = 0; i < 12; ++i) QTest::keyClick(index, Qt::Key_Down);
                QTest::keyClick(index, Qt::Key_Return);
            }
            if (auto* search = dynamic_cast<SearchDialog*>(modal)) {
                // Typed on a device keyboard with a Hebrew layout: keys that bring letters.
                for (const QChar letter : QStringLiteral("אברם")) {
                    // Key_unknown with text: the letter reaches the text box only through the
                    // event's text, not through a key code.
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                    QString(letter));
                    QApplication::sendEvent(search->TextBox(), &press);
                }
                // Return accepts the dialog and starts the search.
                QTest::keyClick(search->TextBox(), Qt::Key_Return);
            }
        },
        [&](ReaderSession& session) {
            QWidget* window = session.Services().Window();
            window->activateWindow();
            window->setFocus();
            QApplication::processEvents();
            // Go, Index: Alt+G opens the menu, I its item.
            QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_TRUE(menu);
            QTest::keyClick(menu, Qt::Key_I);
            Settle();
            EXPECT_EQ(session.App().Lesson, 23);  // chapter 12
            QAccessibleInterface* main =
                ChildNamed(QAccessible::queryAccessibleInterface(window), QAccessible::EditableText,
                           QStringLiteral("Main text"));
            ASSERT_TRUE(main);
            EXPECT_EQ(main->text(QAccessible::Description), QStringLiteral("בְּרֵאשִׁית פֶּרֶק יב"));

            // Ctrl+F opens the search dialog, which the modal callback types into and accepts.
            QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);  // the search dialog
            Settle();
            EXPECT_EQ(session.App().Lesson, 23);  // found in the chapter itself
            QAccessibleTextInterface* text = main->textInterface();
            ASSERT_EQ(text->selectionCount(), 1);
            int start = 0;
            int end = 0;
            text->selection(0, &start, &end);
            EXPECT_EQ(WithoutPoints(ToU16(text->text(start, end))), u"אברם");

            // Ctrl+D adds a bookmark; a count of one whose entry is lesson 23 shows it went to the
            // chapter just searched.
            QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);  // the bookmark
            Settle();
            ASSERT_EQ(session.App().BookmarkCount, 1);
            EXPECT_EQ(session.App().BookmarkList[0], 23);
        });
}
