#pragma once
// The index list ("Choose Section") as a screen reader sees it: a tree named "Sections" whose
// items are the records shown, each named by its title and described by its level (and as a
// bookmark in the bookmarks section), headings expandable and expanded or collapsed. The
// focused item is the one the arrow keys moved to, or else the lesson the dialog opened on.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "index/index_focus.h"

class IndexListAccessible : public QAccessibleInterface {
  public:
    // list gives the dialog's list (none once it is gone); lesson the lesson it opened on.
    IndexListAccessible(QWidget* dialog, std::function<const IndexList*()> list,
                        std::function<std::uint16_t()> lesson);
    ~IndexListAccessible() override;

    // Sends the events for a focus moved or a heading opened or closed since the last call.
    void Tell();

    // The items now shown, read again when the list changed.
    const std::vector<IndexItem>& Items() const;
    const IndexList* List() const { return list_(); }
    QWidget* Dialog() const { return dialog_; }
    // The position of the focused item (or the opened lesson's) in Items(), or -1.
    int CurrentItem() const;
    QAccessibleInterface* ItemInterface(std::size_t record) const;

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Tree; }
    QAccessible::State state() const override;

  private:
    QPointer<QWidget> dialog_;
    std::function<const IndexList*()> list_;
    std::function<std::uint16_t()> lesson_;
    mutable std::uint64_t itemsKey_ = 0;
    mutable std::vector<IndexItem> items_;
    mutable std::map<std::size_t, QAccessible::Id> itemIds_;  // by record
    std::size_t toldFocus_ = kNoIndexFocus;
    bool toldExpanded_ = false;
};
