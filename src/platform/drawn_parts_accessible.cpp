/*
 * Installs a Qt accessibility factory that gives every widget which is also a DrawnPartsOwner a
 * DrawnPartsWidget. That object lists the widget's Qt children first and the owner's drawn parts
 * after them. Accessibility events go either to Qt or to a receiver held in one file-level pointer
 * that stands in for the screen reader. Drawn parts are registered with QAccessible and later
 * removed by their ids.
 */
#include "platform/drawn_parts_accessible.h"

#include <QWidget>
#include <algorithm>

namespace {

class DrawnPartsWidget : public QAccessibleWidget {
  public:
    DrawnPartsWidget(QWidget* widget, DrawnPartsOwner* owner)
        : QAccessibleWidget(widget, owner->AccessibleRole()), owner_(owner) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(owner_->AccessibleParts().size());
    }
    // With two Qt children and three parts, index 3 gives the second part and index 5 gives null.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        // The owner is asked for its parts on every query, so the children follow the parts it has
        // now.
        const std::vector<QAccessibleInterface*> parts = owner_->AccessibleParts();
        const auto at = static_cast<std::size_t>(index - widgets);
        return at < parts.size() ? parts[at] : nullptr;
    }
    // Parts are looked up before the Qt children; a part's index is counted after all the Qt
    // children.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> parts = owner_->AccessibleParts();
        const auto it = std::find(parts.begin(), parts.end(), child);
        if (it != parts.end())
            return QAccessibleWidget::childCount() + static_cast<int>(it - parts.begin());
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override {
        // A drawn part reports the focus only while the widget itself has the keyboard.
        if (widget()->hasFocus())
            if (QAccessibleInterface* part = owner_->FocusedPart()) return part;
        return QAccessibleWidget::focusChild();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The first part whose rectangle holds the point wins, ahead of any Qt child under it.
        for (QAccessibleInterface* part : owner_->AccessibleParts())
            if (part->rect().contains(x, y)) return part;
        return QAccessibleWidget::childAt(x, y);
    }

  private:
    DrawnPartsOwner* owner_;
};

QAccessibleInterface* DrawnPartsFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* owner = dynamic_cast<DrawnPartsOwner*>(object);
    // Returning null for any other object leaves it to Qt's other factories.
    if (!widget || !owner) return nullptr;
    return new DrawnPartsWidget(widget, owner);  // owned by QAccessible's cache
}

// Null: events go to QAccessible.
ScreenReaderReceiver replacement = nullptr;

}  // namespace

bool ScreenReaderListening() {
    return replacement || QAccessible::isActive();
}

void TellScreenReader(QAccessibleEvent* event) {
    if (replacement)
        replacement(event);
    else
        QAccessible::updateAccessibility(event);
}

ScreenReaderReceiver ReplaceScreenReader(ScreenReaderReceiver receiver) {
    const ScreenReaderReceiver previous = replacement;
    replacement = receiver;
    return previous;
}

void InstallDrawnPartsAccessibility() {
    // The static's initialiser runs once, so repeated calls add the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(DrawnPartsFactory);
        return true;
    }();
    (void)installed;
}

QAccessible::Id RegisterPart(QAccessibleInterface* iface) {
    return QAccessible::registerAccessibleInterface(iface);
}

void RemoveParts(const std::vector<QAccessible::Id>& ids) {
    // Ids QAccessible no longer knows are skipped, so removing a part twice deletes it once.
    for (QAccessible::Id id : ids)
        if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
}
