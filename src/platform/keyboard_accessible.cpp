/*
 * Exposes each key the keyboard widget draws as an accessible button whose place and name come
 * from its position alone; the screen rectangle maps that cell through the picture, and the press
 * action hands the position to the callback. Members that use the picture check it first, so a key
 * left after its widget is gone is invalid and invisible, with no window, parent or rectangle.
 */
#include "platform/keyboard_accessible.h"

#include <QCoreApplication>

#include "core/hebrew_letters.h"
#include "search/search_keyboard.h"

KeyCellAccessible::KeyCellAccessible(QWidget* picture, std::int32_t position,
                                     std::function<void(std::int32_t)> press)
    : picture_(picture), position_(position), press_(std::move(press)) {}

QRect KeyCellAccessible::CellRect(std::int32_t position) {
    if (position == kSpaceKey)
        return QRect(QPoint(kSpaceBarLeft, kSpaceBarTop), QPoint(kSpaceBarRight, kSpaceBarBottom));
    // Positions run right to left along each row, top row first.
    const std::int32_t row = (position - 1) / kKeyColumns;
    // Position 1 is the top row's rightmost column, and position kKeyColumns plus 1 is the next
    // row's rightmost column.
    const std::int32_t column = kKeyColumns - 1 - (position - 1) % kKeyColumns;
    return QRect(column * kKeyWidth, row * kKeyHeight, kKeyWidth, kKeyHeight);
}

QString KeyCellAccessible::KeyName(std::int32_t position) {
    if (position == kSpaceKey) return QCoreApplication::translate("SearchDialog", "space");
    // Each kKeyOrder entry, less 97, is the key's distance from alef.
    return QString(QChar(kAlef + std::uint8_t(kKeyOrder[position - 1]) - 97));
}

QWindow* KeyCellAccessible::window() const {
    return picture_ ? picture_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* KeyCellAccessible::parent() const {
    return picture_ ? QAccessible::queryAccessibleInterface(picture_.data()) : nullptr;
}

QString KeyCellAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? KeyName(position_) : QString();
}

QRect KeyCellAccessible::rect() const {
    if (!picture_) return {};
    const QRect cell = CellRect(position_);
    // Screen coordinates: only the corner is mapped, and the size stays the cell's.
    return QRect(picture_->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State KeyCellAccessible::state() const {
    QAccessible::State state;
    state.invisible = !picture_ || !picture_->isVisible();
    return state;
}

void* KeyCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList KeyCellAccessible::actionNames() const {
    return {pressAction()};
}

void KeyCellAccessible::doAction(const QString& actionName) {
    // Any other action name, or an empty callback, does nothing.
    if (actionName == pressAction() && press_) press_(position_);
}
