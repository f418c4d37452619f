#pragma once
// Windows that draw their content themselves (the reading panes, the index list, the on-screen
// keyboard) show Qt nothing of it. Such a widget lists the parts it draws as accessible objects
// of their own; the widget's accessible object then has its Qt children first and those parts
// after them, so a screen reader finds the drawn content among the window's controls.

#include <QAccessible>
#include <QAccessibleWidget>
#include <vector>

class DrawnPartsOwner {
  public:
    virtual ~DrawnPartsOwner() = default;
    // The accessible objects of the drawn parts, in reading order. They stay owned by the widget
    // (registered with QAccessible and removed when the widget goes).
    virtual std::vector<QAccessibleInterface*> AccessibleParts() = 0;
    // The widget's own role.
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::Client; }
    // The part that has the keyboard, if any.
    virtual QAccessibleInterface* FocusedPart() { return nullptr; }
};

// A drawn part with no parts of its own and no Qt object behind it, whose text is read, not set.
class DrawnLeafAccessible : public QAccessibleInterface {
  public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
};

// Has Qt build the accessible object of every DrawnPartsOwner widget as described above. Safe to
// call more than once.
void InstallDrawnPartsAccessibility();

// Whether events for a screen reader go anywhere: one is listening, or a test took the events.
bool ScreenReaderListening();
// Hands an event to the screen reader, or to the receiver a test put in its place.
void TellScreenReader(QAccessibleEvent* event);
// Puts receiver in place of the screen reader (none: the screen reader again); returns the one
// that was there.
using ScreenReaderReceiver = void (*)(QAccessibleEvent*);
ScreenReaderReceiver ReplaceScreenReader(ScreenReaderReceiver receiver);

// Registers iface with QAccessible (which then owns it) and returns its id.
QAccessible::Id RegisterPart(QAccessibleInterface* iface);
// Removes the parts with these ids, once their widget goes.
void RemoveParts(const std::vector<QAccessible::Id>& ids);
