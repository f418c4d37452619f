#include "platform/qt_message_box.h"

#include <QMessageBox>

#include "platform/modal_dialogs.h"

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

MessageAnswer ToAnswer(int button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            // Escape or the close box.
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

}  // namespace

MessageAnswer QtMessageBoxService::Show(const std::u16string& text, const std::u16string& caption,
                                        MessageIcon icon, MessageOwner owner,
                                        MessageButtons buttons) {
    QWidget* parent =
        owner ? WidgetForHandle(owner, mainWindow_ ? mainWindow_() : nullptr) : nullptr;
    const QMessageBox::StandardButtons offered =
        buttons == MessageButtons::YesNoCancel
            ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
            : QMessageBox::StandardButtons(QMessageBox::Ok);
    // On the stack: exec() runs a nested event loop, so the windows behind keep painting while the
    // box is open, and the box is gone when the user has dismissed it.
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), offered, parent);
    if (buttons == MessageButtons::YesNoCancel) box.setEscapeButton(QMessageBox::Cancel);
    // What a box says can be selected and copied (an address no browser could open, say).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    return ToAnswer(box.exec(), buttons);
}
