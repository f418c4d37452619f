#pragma once
// The on-screen keyboard's keys as a screen reader sees them: a button per key, named by its
// Hebrew letter (the space bar "space"), standing where the picture draws it; pressing one types
// its key as a tap on it does.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/drawn_parts_accessible.h"

class KeyCellAccessible : public DrawnLeafAccessible, public QAccessibleActionInterface {
  public:
    // picture: the keyboard's widget; press types the key at a position (0: space, 1 to 27).
    KeyCellAccessible(QWidget* picture, std::int32_t position,
                      std::function<void(std::int32_t)> press);

    // The key's rectangle in the picture's coordinates.
    static QRect CellRect(std::int32_t position);
    static QString KeyName(std::int32_t position);

    bool isValid() const override { return !picture_.isNull(); }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QWidget> picture_;
    std::int32_t position_;
    std::function<void(std::int32_t)> press_;
};
