// The font chooser and the About box in the real reader, offscreen: the first run asks for a
// font, a size of 24 lays both panes out again and comes back at the next start, a smaller size
// keeps the rows in range, and the About box's link opens the maker's site and leaves it open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "about/addresses.h"
#include "app/event_codes.h"
#include "app/input.h"
#include "platform/about_box.h"
#include "platform/font_chooser_dialog.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_session.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

struct PaneRows {
    int rowCount = 0;
    int topRow = 0;
    int maxTopRow = 0;
};

PaneRows RowsOf(const TextPane* pane) {
    return pane ? PaneRows{pane->rowCount, pane->topRow, pane->maxTopRow} : PaneRows{};
}

int RowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// A face with Hebrew letters, as the chooser's logic recorded it, or else the first listed.
QString SomeHebrewFace(const FontChooserDialog& dialog) {
    const FaceList& faces = dialog.Logic().faces;
    for (std::size_t i = 0; i < faces.count; ++i)
        if (FaceAt(faces, i).charSet == kHebrewCharset)
            return QString::fromUtf16(FaceAt(faces, i).faceName);
    return dialog.FaceList()->count() > 0 ? dialog.FaceList()->item(0)->text() : QString();
}

using ModalHandler = std::function<void(ReaderSession&, QWidget*)>;

class ReaderDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetCurrentSettingsStore(OpenSqliteSettingsStore(
            folder.filePath(QStringLiteral("settings.sqlite")).toStdString()));
    }
    void TearDown() override { SetCurrentSettingsStore(nullptr); }

    // Runs the reader on the store. Each modal dialog that comes up (in the first run's start-up
    // or later) is handed to whenModal; once the event loop runs, running plays on the reader,
    // which is then ended through Exit. Returns the titles of the dialogs seen.
    std::vector<QString> RunReader(const ModalHandler& whenModal,
                                   const std::function<void(ReaderSession&)>& running) {
        ReaderSession session(
            QtWindowServicesOptions{.clientSize = {480, 640}, .openUrl = [this](const QUrl& url) {
                                        opened.push_back(url.toString());
                                        return true;
                                    }});
        std::vector<QString> seen;
        // Any event loop turns this timer, a dialog's own too.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Marked once seen: the next dialog may well stand where this one stood.
            if (!modal || !modal->isVisible() || modal->property("seen").toBool()) return;
            modal->setProperty("seen", true);
            seen.push_back(modal->windowTitle());
            whenModal(session, modal);
        });
        watch.start();
        session.Run([&] {
            QTimer::singleShot(0, [&] {
                running(session);
                session.Events().OnCommand(kCmdExit);
            });
        });
        return seen;
    }

    QTemporaryDir folder;
    std::vector<QString> opened;  // addresses handed to the browser
};

}  // namespace

TEST_F(ReaderDialogsTest, FirstRunChoosesSize24ForBothPanesAndTheNextStartKeepsIt) {
    QString face;
    PaneRows topBefore, bottomBefore, topAfter, bottomAfter;
    const auto first = RunReader(
        [&](ReaderSession& session, QWidget* modal) {
            auto* dialog = dynamic_cast<FontChooserDialog*>(modal);
            ASSERT_TRUE(dialog);
            // The window is up behind the chooser, its panes laid out in the default font.
            ASSERT_TRUE(session.App().TopPane && session.App().BottomPane);
            topBefore = RowsOf(session.App().TopPane.get());
            bottomBefore = RowsOf(session.App().BottomPane.get());
            // The chooser covers the main window.
            EXPECT_EQ(dialog->size(), session.Services().Window()->size());

            face = SomeHebrewFace(*dialog);
            dialog->FaceList()->setCurrentRow(RowOf(dialog->FaceList(), face));
            dialog->SizeList()->setCurrentRow(RowOf(dialog->SizeList(), QStringLiteral("24")));
            EXPECT_EQ(dialog->Preview()->font().pixelSize(), 24);
            EXPECT_EQ(dialog->Preview()->font().family(), face);
            dialog->accept();
        },
        [&](ReaderSession& session) {
            topAfter = RowsOf(session.App().TopPane.get());
            bottomAfter = RowsOf(session.App().BottomPane.get());
            EXPECT_EQ(session.App().TopPane->settings.fontSize, 24);
            EXPECT_EQ(session.App().BottomPane->settings.fontSize, 24);
        });
    ASSERT_EQ(first, std::vector<QString>{QStringLiteral("Choose Font")});
    ASSERT_FALSE(face.isEmpty());
    // A larger font: more rows in both panes, the top rows in range.
    EXPECT_GT(topAfter.rowCount, topBefore.rowCount);
    EXPECT_GT(bottomAfter.rowCount, bottomBefore.rowCount);
    EXPECT_LE(topAfter.topRow, topAfter.rowCount);
    EXPECT_LE(bottomAfter.topRow, bottomAfter.rowCount);

    // The next start reads the choice back, asks for nothing, and lays out the same.
    const auto second = RunReader(
        [](ReaderSession&, QWidget* modal) { ADD_FAILURE() << modal->windowTitle().toStdString(); },
        [&](ReaderSession& session) {
            const PaneSettings& settings = session.App().PaneSettings;
            EXPECT_EQ(QString::fromUtf16(settings.faceName), face);
            EXPECT_EQ(settings.fontSize, 24);
            EXPECT_EQ(RowsOf(session.App().TopPane.get()).rowCount, topAfter.rowCount);
            EXPECT_EQ(RowsOf(session.App().BottomPane.get()).rowCount, bottomAfter.rowCount);
        });
    EXPECT_TRUE(second.empty());
}

TEST_F(ReaderDialogsTest, AFirstRunSelectsAHebrewFaceThatOkStoresAndCancelLeavesToBeAskedAgain) {
    // Cancel first: nothing is stored, and the next start asks again. Then OK without a click:
    // the face selected at opening is stored, and the start after asks nothing.
    QString selected;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const auto seen = RunReader(
            [&](ReaderSession&, QWidget* modal) {
                auto* dialog = dynamic_cast<FontChooserDialog*>(modal);
                ASSERT_TRUE(dialog);
                QApplication::processEvents();
                const QList<QListWidgetItem*> faces = dialog->FaceList()->selectedItems();
                selected = faces.size() == 1 ? faces.front()->text() : QString();
                const FontFace* face =
                    FindFontFace(dialog->Logic().faces, selected.toStdU16String().c_str());
                const bool sizeSelected = !dialog->SizeList()->selectedItems().isEmpty();
                if (ok)
                    dialog->accept();
                else
                    dialog->reject();
                ASSERT_EQ(faces.size(), 1);
                ASSERT_TRUE(face);
                EXPECT_EQ(face->charSet, kHebrewCharset);
                if (QFontDatabase::hasFamily(QStringLiteral("David CLM")))
                    EXPECT_EQ(selected, QStringLiteral("David CLM"));
                EXPECT_FALSE(sizeSelected);
            },
            [&](ReaderSession& session) {
                const PaneSettings& settings = session.App().PaneSettings;
                EXPECT_EQ(QString::fromUtf16(settings.faceName), ok ? selected : QString());
                EXPECT_EQ(session.App().TopPane->settings.faceName[0], settings.faceName[0]);
                EXPECT_EQ(settings.fontSize, 0);
                EXPECT_EQ(settings.FontAsciiBase, 1488);
            });
        EXPECT_EQ(seen.size(), 1u);
    }
    const auto next = RunReader(
        [](ReaderSession&, QWidget* modal) { ADD_FAILURE() << modal->windowTitle().toStdString(); },
        [&](ReaderSession& session) {
            EXPECT_EQ(QString::fromUtf16(session.App().PaneSettings.faceName), selected);
        });
    EXPECT_TRUE(next.empty());
}

TEST_F(ReaderDialogsTest, ASmallerSizeKeepsTheTopRowsInRangeAndCancelChangesNothing) {
    WriteSettingText(u"FontName", u"Some Face");
    WriteSettingNumber(u"FontSize", 32);
    PaneRows atEnd, smaller;
    int cancelled = 0;
    const auto seen = RunReader(
        [&](ReaderSession&, QWidget* modal) {
            auto* dialog = dynamic_cast<FontChooserDialog*>(modal);
            ASSERT_TRUE(dialog);
            dialog->SizeList()->setCurrentRow(RowOf(dialog->SizeList(), QStringLiteral("10")));
            dialog->LayoutButton(kButton224Id)->click();
            if (cancelled++ == 0)
                dialog->reject();
            else
                dialog->accept();
        },
        [&](ReaderSession& session) {
            AppState& app = session.App();
            session.Services().Window()->setFocus();
            PageToEnd(app, true);
            atEnd = RowsOf(app.TopPane.get());
            session.Events().OnCommand(kCmdFont);  // cancelled
            EXPECT_EQ(app.PaneSettings.fontSize, 32);
            EXPECT_EQ(app.PaneSettings.FontAsciiBase, 1488);
            EXPECT_EQ(RowsOf(app.TopPane.get()).rowCount, atEnd.rowCount);
            session.Events().OnCommand(kCmdFont);  // OK
            smaller = RowsOf(app.TopPane.get());
            EXPECT_EQ(app.PaneSettings.fontSize, 10);
            EXPECT_EQ(app.PaneSettings.FontAsciiBase, 224);
            EXPECT_EQ(app.Display.options.layout, 224);
        });
    EXPECT_EQ(seen.size(), 2u);
    ASSERT_GT(atEnd.topRow, 0);
    EXPECT_LT(smaller.rowCount, atEnd.rowCount);
    EXPECT_LT(smaller.rowCount, atEnd.topRow);  // the old top row is past the new text
    EXPECT_EQ(smaller.topRow, smaller.maxTopRow);
}

TEST_F(ReaderDialogsTest, TheAboutBoxLinkOpensTheMakersSiteAndStaysOpen) {
    WriteSettingText(u"FontName", u"Some Face");
    const auto seen = RunReader(
        [&](ReaderSession&, QWidget* modal) {
            auto* box = dynamic_cast<AboutBox*>(modal);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->Version()->text(), QStringLiteral("Version 1.83f"));
            // Shown whole: the label is as wide as its text needs, inside the box.
            EXPECT_GE(box->Version()->width(), box->Version()->sizeHint().width());
            EXPECT_TRUE(box->rect().contains(box->Version()->geometry()));
            EXPECT_TRUE(box->rect().contains(box->Link()->geometry()));
            EXPECT_EQ(box->Logo()->size(), QSize(29, 33));
            EXPECT_EQ(LogoImage().format(), QImage::Format_Mono);
            const QFont link = box->Link()->font();
            EXPECT_TRUE(link.underline());
            EXPECT_EQ(link.weight(), QFont::ExtraBold);
            // Blue text on white, whatever the state.
            const QImage drawn = box->Link()->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
            bool blue = false;
            for (int y = 0; y < drawn.height() && !blue; ++y)
                for (int x = 0; x < drawn.width() && !blue; ++x)
                    blue = drawn.pixelColor(x, y) == QColor(0, 0, 255);
            EXPECT_TRUE(blue);
            box->Link()->click();
            box->Link()->click();
            EXPECT_TRUE(box->isVisible());
            box->accept();
        },
        [&](ReaderSession& session) {
            session.Events().OnCommand(kCmdAbout);
            session.Events().OnHelp();
            session.Events().OnCommand(kCmdCheckForUpdates);
        });
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("Kelvane (Orlimet)"),
                                          QStringLiteral("Kelvane (Orlimet)")}));
    const QString maker = QString::fromUtf16(kMakerAddress);
    EXPECT_EQ(opened, (std::vector<QString>{
                          maker, maker, maker, maker,
                          QStringLiteral("https://update.pelmora.example/cgi-bin/upgrade?p=mips/"
                                         "Pelmora/Kelvane+%28Orlimet%29&v=1.83f")}));
}

TEST(FontChooserPreview, EveryLayoutShowsTheHebrewAlphabetFromAlefAtTheRight) {
    for (const std::int32_t layout : {1488, 224, 128, 97}) {
        FontDialog logic;
        SetPreviewText(logic, layout);
        const QString shown = PreviewDisplayText(logic.previewText);
        ASSERT_EQ(shown.size(), 27) << layout;
        // In reading order: alef first, so laid out right to left it stands at the right.
        for (int i = 0; i < 27; ++i) EXPECT_EQ(shown[i], QChar(0x05D0 + i)) << layout << " " << i;
    }
}

TEST(FontChooserPreview, TheBoxShowsItRightAlignedWithAlefAtTheRightEdge) {
    PaneSettings block{};
    block.FontAsciiBase = 224;
    QtDrawSurface surface(1, 1);
    FontChooserDialog dialog(nullptr, &block, &surface);
    dialog.resize(480, 640);
    dialog.show();
    QTextEdit* preview = dialog.Preview();
    QTextCursor cursor(preview->document());
    cursor.movePosition(QTextCursor::End);  // after tav, the last letter read
    const int end = preview->cursorRect(cursor).left();
    cursor.movePosition(QTextCursor::Start);  // before alef
    const int start = preview->cursorRect(cursor).left();
    EXPECT_GT(start, end);                                   // alef right of tav
    EXPECT_GT(start, preview->viewport()->width() * 3 / 4);  // against the right edge
    dialog.reject();
}

TEST(FontChooserPreview, LargeSizesWrapOntoSeveralLinesWithEveryLetterInsideTheBox) {
    const struct {
        const char* size;
        bool severalLines;
    } cases[] = {{"10", false}, {"52", true}, {"72", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        PaneSettings block{};
        block.FontAsciiBase = 1488;
        QtDrawSurface surface(1, 1);
        FontChooserDialog dialog(nullptr, &block, &surface);
        dialog.resize(480, 640);
        dialog.show();
        dialog.SizeList()->setCurrentRow(RowOf(dialog.SizeList(), QString::fromUtf8(c.size)));
        QTextEdit* preview = dialog.Preview();
        ASSERT_EQ(preview->font().pixelSize(), QString::fromUtf8(c.size).toInt());
        QApplication::processEvents();

        // Every letter stands between the box's left and right edges, where a person sees it
        // (the box scrolls only up and down).
        const int width = preview->viewport()->width();
        QTextCursor cursor(preview->document());
        int lines = 1;
        int lastTop = preview->cursorRect(cursor).top();
        for (int i = 0; i <= 27; ++i) {
            cursor.setPosition(i);
            const QRect at = preview->cursorRect(cursor);
            EXPECT_GE(at.left(), 0) << i;
            EXPECT_LE(at.right(), width) << i;
            if (at.top() > lastTop) ++lines, lastTop = at.top();
        }
        EXPECT_EQ(lines > 1, c.severalLines) << lines;
        // What does not fit below is reached by scrolling down.
        const QScrollBar* bar = preview->verticalScrollBar();
        EXPECT_GE(bar->maximum() + preview->viewport()->height(),
                  static_cast<int>(preview->document()->size().height()));
        dialog.reject();
    }
}
