#pragma once
// The on-screen keyboard's keys as a screen reader sees them: a button per key, named by its
// Hebrew letter (the space bar "space"), standing where the picture draws it; pressing one types
// its key as a tap on it does.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class KeyCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // picture: the keyboard's widget; press types the key at a position (0: space, 1 to 27).
    KeyCellAccessible(QWidget* picture, std::int32_t position,
                      std::function<void(std::int32_t)> press);

    // The key's rectangle in the picture's coordinates.
    static QRect CellRect(std::int32_t position);
    static QString KeyName(std::int32_t position);

    bool isValid() const override { return !picture_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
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
