/*
 * Exposes the index dialog's drawn list to Qt accessibility as a tree whose children are small
 * per-item interfaces. Every question goes back to the live list through the callbacks the dialog
 * supplies. Items() caches the shown items and rebuilds them only when a hash of the line table,
 * the buffer and the line flags changes. Item interfaces are keyed by record, not by position, and
 * ItemInterface registers one per record and reuses it while QAccessible still knows its id. Tell
 * compares the current item with the last one announced and sends a focus or state-change event;
 * the destructor removes every item registered.
 */
#include "platform/index_accessible.h"

#include <QCoreApplication>

#include "platform/drawn_parts_accessible.h"

namespace {

// One item of the list, found again by its record at every question.
class IndexItemAccessible : public QAccessibleInterface {
  public:
    // Holding the record rather than a position keeps the interface on its entry after headings
    // open or close and positions shift.
    IndexItemAccessible(const IndexListAccessible* list, std::size_t record)
        : list_(list), record_(record) {}

    // Turns invalid once the dialog is gone or the record is no longer among the shown items, as
    // after its heading collapsed.
    bool isValid() const override { return list_->isValid() && Item(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override {
        return const_cast<IndexListAccessible*>(list_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const IndexItem* item = Item();
        if (!item) return {};
        if (t == QAccessible::Name) return QString::fromStdU16String(item->title);
        // A bookmark at level 2 reads "bookmark, level 2"; any other item reads just "level 2".
        if (t == QAccessible::Description) {
            const QString level =
                QCoreApplication::translate("IndexDialog", "level %1").arg(item->level);
            return item->bookmark
                       ? QCoreApplication::translate("IndexDialog", "bookmark, %1").arg(level)
                       : level;
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const IndexItem* item = Item();
        const IndexList* list = list_->List();
        QWidget* dialog = list_->Dialog();
        if (!item || !list || !dialog) return {};
        // An empty or inverted box (right <= left) means the item is not drawn now; the empty
        // QRect returned then also sets offscreen in state().
        const Rect box = DrawnItemBox(*list, *item);
        if (box.right <= box.left) return {};
        return QRect(dialog->mapToGlobal(QPoint(box.left, box.top)),
                     QSize(box.right - box.left, box.bottom - box.top));
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const IndexItem* item = Item();
        if (!item) return state;
        state.focusable = true;
        state.selectable = true;
        const int current = list_->CurrentItem();
        // CurrentItem is a position into Items(), so it is turned back into a record to compare
        // with this item.
        const bool isCurrent = current >= 0 && list_->Items()[current].record == record_;
        QWidget* dialog = list_->Dialog();
        // Focused only while the dialog itself holds keyboard focus; selected follows the current
        // item regardless.
        state.focused = isCurrent && dialog && dialog->hasFocus();
        state.selected = isCurrent;
        state.expandable = item->heading;
        state.expanded = item->heading && item->expanded;
        state.collapsed = item->heading && !item->expanded;
        state.offscreen = rect().isEmpty();
        return state;
    }

  private:
    const IndexItem* Item() const {
        const std::vector<IndexItem>& items = list_->Items();
        // A -1 from FindIndexItem means the record is not shown; the pointer returned stays good
        // only until Items() rebuilds its cache.
        const int at = FindIndexItem(items, record_);
        return at < 0 ? nullptr : &items[static_cast<std::size_t>(at)];
    }
    const IndexListAccessible* list_;
    std::size_t record_;
};

// What the items depend on: the table, its lines' flags and the buffer.
std::uint64_t ItemsKey(const IndexList* list) {
    // With no list the key is 0, the same as itemsKey_'s starting value, so a first query with no
    // list keeps the empty cache.
    if (!list || !list->lines) return 0;
    std::uint64_t key = 1469598103934665603ull;
    const auto mix = [&key](std::uint64_t value) { key = (key ^ value) * 1099511628211ull; };
    // The addresses count too, so a reloaded table with the same size and flags still forces a
    // rebuild.
    mix(reinterpret_cast<std::uintptr_t>(list->lines.get()));
    mix(reinterpret_cast<std::uintptr_t>(list->data.bytes.get()));
    mix(list->lineCount);
    for (std::uint16_t i = 0; i < list->lineCount; ++i) mix(list->lines[i].flags);
    return key;
}

}  // namespace

IndexListAccessible::IndexListAccessible(QWidget* dialog, std::function<const IndexList*()> list,
                                         std::function<std::uint16_t()> lesson)
    : dialog_(dialog), list_(std::move(list)), lesson_(std::move(lesson)) {}

// Only item interfaces are removed here; the list's own interface is among the dialog's registered
// parts.
IndexListAccessible::~IndexListAccessible() {
    std::vector<QAccessible::Id> ids;
    for (const auto& [record, id] : itemIds_) ids.push_back(id);
    RemoveParts(ids);
}

const std::vector<IndexItem>& IndexListAccessible::Items() const {
    const IndexList* list = list_ ? list_() : nullptr;
    const std::uint64_t key = ItemsKey(list);
    // Any reference from an earlier call goes stale once this rebuild replaces items_.
    if (key != itemsKey_) {
        items_ = list ? ShownIndexItems(*list) : std::vector<IndexItem>{};
        itemsKey_ = key;
    }
    return items_;
}

int IndexListAccessible::CurrentItem() const {
    const IndexList* list = list_ ? list_() : nullptr;
    if (!list) return -1;
    const std::vector<IndexItem>& items = Items();
    const int focused = FocusedIndexItem(*list, items);
    // The arrow-key focus wins; without one, the item for the lesson the dialog opened on, asked
    // with lesson 0 when there is no lesson callback.
    return focused >= 0 ? focused : LessonIndexItem(items, lesson_ ? lesson_() : 0);
}

QAccessibleInterface* IndexListAccessible::ItemInterface(std::size_t record) const {
    auto it = itemIds_.find(record);
    // An id whose interface QAccessible no longer holds gives null, so a fresh interface is made
    // and the map entry replaced.
    if (it != itemIds_.end())
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second))
            return iface;
    // Owned by QAccessible once registered; removed with the list.
    auto* iface = new IndexItemAccessible(this, record);
    itemIds_[record] = RegisterPart(iface);
    return iface;
}

bool IndexListAccessible::isValid() const {
    return !dialog_.isNull();
}

QWindow* IndexListAccessible::window() const {
    return dialog_ ? dialog_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* IndexListAccessible::parent() const {
    return dialog_ ? QAccessible::queryAccessibleInterface(dialog_.data()) : nullptr;
}

QAccessibleInterface* IndexListAccessible::child(int index) const {
    const std::vector<IndexItem>& items = Items();
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return ItemInterface(items[static_cast<std::size_t>(index)].record);
}

int IndexListAccessible::childCount() const {
    return static_cast<int>(Items().size());
}

int IndexListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<IndexItem>& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto it = itemIds_.find(items[i].record);
        if (it != itemIds_.end() && QAccessible::accessibleInterface(it->second) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* IndexListAccessible::childAt(int x, int y) const {
    // Item rects are in global coordinates, as are x and y; the first item in list order that
    // contains the point wins.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y)) return item;
    return nullptr;
}

QAccessibleInterface* IndexListAccessible::focusChild() const {
    const int current = CurrentItem();
    return current < 0 ? nullptr : child(current);
}

QString IndexListAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? QCoreApplication::translate("IndexDialog", "Sections")
                                  : QString();
}

QRect IndexListAccessible::rect() const {
    const IndexList* list = list_ ? list_() : nullptr;
    if (!list || !dialog_) return {};
    return QRect(dialog_->mapToGlobal(QPoint(list->left, list->top)),
                 QSize(list->width, list->height));
}

QAccessible::State IndexListAccessible::state() const {
    QAccessible::State state;
    state.focusable = true;
    // The tree claims focus only while no item is current, so focus is on the tree or on one item,
    // never both.
    state.focused = dialog_ && dialog_->hasFocus() && CurrentItem() < 0;
    return state;
}

void IndexListAccessible::Tell() {
    const IndexList* list = list_ ? list_() : nullptr;
    // With no screen reader listening nothing is recorded, so the first call after one starts
    // listening announces the focus.
    if (!ScreenReaderListening() || !list) return;
    const int current = CurrentItem();
    if (current < 0) return;
    const IndexItem& item = Items()[static_cast<std::size_t>(current)];
    QAccessibleInterface* iface = ItemInterface(item.record);
    // A new record is announced as a focus move and its expanded state remembered, so later calls
    // on it report only toggles.
    if (item.record != toldFocus_) {
        toldFocus_ = item.record;
        toldExpanded_ = item.expanded;
        QAccessibleEvent focus(iface, QAccessible::Focus);
        TellScreenReader(&focus);
        return;
    }
    // If Enter opens the focused heading, expanded goes from false to true and one state-change
    // event is sent, marking both expanded and collapsed as changed since a toggle flips both.
    if (item.heading && item.expanded != toldExpanded_) {
        toldExpanded_ = item.expanded;
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(iface, changed);
        TellScreenReader(&event);
    }
}
