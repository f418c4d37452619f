#include "platform/qt_message_box.h"

#include <QMessageBox>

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

}  // namespace

void QtMessageBoxService::Show(const std::u16string& text, const std::u16string& caption,
                               MessageIcon icon, MessageOwner owner) {
    // On the stack: exec() runs a nested event loop, so the main window keeps painting while the
    // box is open, and the box is gone when the user has dismissed it.
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), QMessageBox::Ok,
                    owner == MessageOwner::MainWindow && owner_ ? owner_() : nullptr);
    box.exec();
}
