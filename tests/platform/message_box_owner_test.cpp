// Message boxes on Qt: a box belongs to the window its handle names (a running dialog too), and
// the button pressed comes back as the answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "platform/modal_dialogs.h"
#include "platform/qt_message_box.h"

namespace {

class PlainDialog : public ModalDialog {
  public:
    QDialog& Dialog() override { return dialog; }
    QDialog dialog;
};

// Presses the given button of the box that is about to open, and records its owner.
void PressWhenShown(QMessageBox::StandardButton button, QWidget** owner) {
    QTimer::singleShot(0, [button, owner] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *owner = box->parentWidget();
        box->button(button)->click();
    });
}

TEST(MessageBoxOwnerTest, HandlesNameTheMainWindowOrARunningDialog) {
    QWidget mainWindow;
    PlainDialog first, second;
    WindowHandle firstHandle, secondHandle;
    {
        const ModalDialogScope firstScope(first);
        const ModalDialogScope secondScope(second);
        firstHandle = firstScope.Handle();
        secondHandle = secondScope.Handle();
        EXPECT_NE(firstHandle, secondHandle);
        EXPECT_NE(firstHandle, WindowHandle::MainWindow);
        EXPECT_TRUE(firstHandle);
        EXPECT_EQ(WidgetForHandle(WindowHandle::MainWindow, &mainWindow), &mainWindow);
        EXPECT_EQ(WidgetForHandle(firstHandle, &mainWindow), &first.dialog);
        EXPECT_EQ(WidgetForHandle(secondHandle, &mainWindow), &second.dialog);
        EXPECT_EQ(WidgetForHandle(WindowHandle::None, &mainWindow), nullptr);

        // The driver's dialog in front is the newest one shown.
        EXPECT_EQ(TopModalDialog(), nullptr);
        first.dialog.show();
        EXPECT_EQ(TopModalDialog(), &first);
        second.dialog.show();
        EXPECT_EQ(TopModalDialog(), &second);
        second.dialog.hide();
        EXPECT_EQ(TopModalDialog(), &first);
        EXPECT_EQ(RunningModalDialogs(), (std::vector<ModalDialog*>{&first, &second}));
        first.dialog.hide();
    }
    // A dialog that has ended is no owner any more.
    EXPECT_EQ(WidgetForHandle(firstHandle, &mainWindow), nullptr);
    EXPECT_TRUE(RunningModalDialogs().empty());
}

TEST(MessageBoxOwnerTest, TheBoxBelongsToTheNamedWindowAndReturnsTheButtonPressed) {
    QWidget mainWindow;
    PlainDialog dialog;
    const ModalDialogScope scope(dialog);
    QtMessageBoxService service([&] { return &mainWindow; });

    const struct {
        WindowHandle owner;
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
        QWidget* parent;
    } cases[] = {
        {WindowHandle::MainWindow, MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No,
         &mainWindow},
        {scope.Handle(), MessageButtons::YesNoCancel, QMessageBox::Yes, MessageAnswer::Yes,
         &dialog.dialog},
        {scope.Handle(), MessageButtons::YesNoCancel, QMessageBox::Cancel, MessageAnswer::Cancel,
         &dialog.dialog},
        {WindowHandle::None, MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok, nullptr},
    };
    for (const auto& c : cases) {
        QWidget* parent = reinterpret_cast<QWidget*>(1);
        PressWhenShown(c.press, &parent);
        EXPECT_EQ(service.Show(u"Remove?", u"Bookmark", MessageIcon::None, c.owner, c.buttons),
                  c.answer);
        EXPECT_EQ(parent, c.parent);
    }
}

}  // namespace
