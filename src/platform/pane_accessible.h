#pragma once
// A reading pane as a screen reader sees it: a read-only multi-line text named "Main text" or
// "Commentary", described by the article's title, whose text is the pane's laid-out text as
// Unicode in reading order (the conversion Copy uses, points included). The caret stands where
// the top line shown begins; the selection is the pane's selection, or else the search hit.
// Character and line boundaries come from the pane's layout.
//
// The window calls Tell after its drawing is done: when the text, the top line or the selection
// changed since the last call, the events that make a screen reader read the new top line go out.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/drawn_parts_accessible.h"
#include "textpane/pane_text.h"

struct TextPane;

// Where a pane's accessible object reads from.
struct PaneSource {
    std::function<const TextPane*()> pane;  // the pane now shown; none while there is none
    std::function<QString()> title;         // the article's title
    std::function<bool()> hasKeys;          // the keys page this pane
};

class PaneAccessible : public DrawnLeafAccessible, public QAccessibleTextInterface {
  public:
    PaneAccessible(QWidget* window, QString name, PaneSource source);

    // Sends the events for what changed since the last call.
    void Tell();

    // QAccessibleInterface
    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    // What identifies a layout: a new text, width or font lays the pane out anew.
    struct LayoutKey {
        const TextPane* pane = nullptr;
        const void* text = nullptr;
        const void* lines = nullptr;
        std::size_t textLength = 0;
        int lineCount = 0;
        int width = 0;
        int fontSize = 0;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    static LayoutKey KeyOf(const TextPane* pane);
    // The reading of the pane now shown, made again when its layout changed.
    const PaneReading& Reading() const;
    ReadingRange Selected() const;
    // The line [start, end) of the text that holds offset.
    ReadingRange LineAround(int offset) const;

    QPointer<QWidget> window_;
    QString name_;
    PaneSource source_;
    mutable LayoutKey readingKey_;
    mutable PaneReading reading_;
    // What the last Tell saw.
    LayoutKey toldKey_;
    QString toldText_;
    QString toldTitle_;
    int toldCaret_ = -1;
    ReadingRange toldSelection_;
};
