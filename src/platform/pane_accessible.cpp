/*
 * Presents a text pane to Qt's accessibility layer by asking the PaneSource callbacks for the pane
 * on every query. It holds nothing of the pane itself beyond a cached PaneReading, which is
 * rebuilt only when the LayoutKey changes. Pane positions (selection anchor and focus, search hit,
 * top line index, a code under a point) become reading offsets through ReadingRangeOf and
 * lineStarts. Only line boundaries are worked out here; other boundary types go to Qt's default
 * text interface. Tell compares the current state with the told* fields and sends an event only
 * for each part that differs.
 */
#include "platform/pane_accessible.h"

#include <algorithm>

#include "platform/drawn_parts_accessible.h"
#include "textpane/layout.h"
#include "textpane/pane.h"
#include "textpane/selection.h"

namespace {

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

PaneAccessible::PaneAccessible(QWidget* window, QString name, PaneSource source)
    : window_(window), name_(std::move(name)), source_(std::move(source)) {}

// With no pane the key is all defaults, the same as a fresh readingKey_, so Reading keeps its
// empty PaneReading without rebuilding.
PaneAccessible::LayoutKey PaneAccessible::KeyOf(const TextPane* pane) {
    if (!pane) return {};
    return {
        pane,        pane->text.get(),       pane->lines.get(), pane->textLength, pane->lineCount,
        pane->width, pane->settings.fontSize};
}

// The cache fields are mutable so const queries can refresh them. The returned reference stays
// valid until a later call finds a changed key and overwrites reading_.
const PaneReading& PaneAccessible::Reading() const {
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    const LayoutKey key = KeyOf(pane);
    if (!(key == readingKey_)) {
        reading_ = pane ? ReadPane(*pane) : PaneReading{};
        readingKey_ = key;
    }
    return reading_;
}

bool PaneAccessible::isValid() const {
    return !window_.isNull();
}

QWindow* PaneAccessible::window() const {
    // Qt wants the top-level native window, not the widget. The QPointer goes null once the widget
    // is destroyed, and then no window is given.
    return window_ ? window_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PaneAccessible::parent() const {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
}

QString PaneAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return name_;
        case QAccessible::Description:
            return source_.title ? source_.title() : QString();
        case QAccessible::Value:
            return ToQString(Reading().text);
        default:
            return {};
    }
}

QRect PaneAccessible::rect() const {
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    if (!pane || !window_) return {};
    return QRect(window_->mapToGlobal(QPoint(pane->left, pane->top)),
                 QSize(pane->width, pane->height));
}

QAccessible::State PaneAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    state.multiLine = true;
    state.focusable = true;
    state.selectableText = true;
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    // The pane counts as invisible when no pane is shown, as well as when the window is gone or
    // hidden.
    state.invisible = !pane || !window_ || !window_->isVisible();
    // Widget focus alone is not enough: the hasKeys callback must exist and return true. Without
    // it the pane never reports focus.
    state.focused = window_ && window_->hasFocus() && source_.hasKeys && source_.hasKeys();
    return state;
}

void* PaneAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

ReadingRange PaneAccessible::Selected() const {
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    if (!pane) return {};
    const PaneReading& reading = Reading();
    // The mouse selection, or else the search hit, which is drawn the same way.
    if (pane->selection.active)
        return ReadingRangeOf(*pane, reading, pane->selection.anchor, pane->selection.focus);
    // ReadingRangeOf takes a first and a last position, like anchor and focus. hitEnd is one past
    // the hit, so a hit over 10..13 is passed as 10 and 12.
    if (pane->hitEnd > pane->hitStart)
        return ReadingRangeOf(*pane, reading, pane->hitStart, pane->hitEnd - 1u);
    return {};
}

void PaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // There is at most one selection, so any index but 0 reports the empty range 0..0.
    const ReadingRange range = selectionIndex == 0 ? Selected() : ReadingRange{};
    *startOffset = static_cast<int>(range.start);
    *endOffset = static_cast<int>(range.end);
}

int PaneAccessible::selectionCount() const {
    const ReadingRange range = Selected();
    return range.end > range.start ? 1 : 0;
}

int PaneAccessible::cursorPosition() const {
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    const PaneReading& reading = Reading();
    if (!pane || reading.lineStarts.empty()) return 0;
    // Clamping keeps a top line index beyond the reading's lines on the last line start instead of
    // indexing past the end.
    const std::size_t top = std::min(TopLineIndex(*pane), reading.lineStarts.size() - 1);
    return static_cast<int>(reading.lineStarts[top]);
}

QString PaneAccessible::text(int startOffset, int endOffset) const {
    const std::u16string& text = Reading().text;
    const auto size = static_cast<int>(text.size());
    // For example, with 5 characters, text(3, 99) gives 3..5. The end is clamped to at least the
    // start, so reversed offsets give an empty string.
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, startOffset, size);
    return ToQString(text.substr(static_cast<std::size_t>(startOffset),
                                 static_cast<std::size_t>(endOffset - startOffset)));
}

int PaneAccessible::characterCount() const {
    return static_cast<int>(Reading().text.size());
}

ReadingRange PaneAccessible::LineAround(int offset) const {
    const PaneReading& reading = Reading();
    const std::size_t at = static_cast<std::size_t>(std::max(offset, 0));
    // Without line starts, the whole text counts as one line.
    if (reading.lineStarts.empty()) return {0, reading.text.size()};
    const std::size_t start = reading.lineStarts[LineAtOffset(reading, at)];
    std::size_t end = reading.text.size();
    // The end is the smallest line start above this line's start, or the text's end. With
    // lineStarts {0, 7, 15} and 20 characters, offset 9 gives 7..15 and offset 17 gives 15..20.
    for (std::size_t lineStart : reading.lineStarts)
        if (lineStart > start) end = std::min(end, lineStart);
    return {start, end};
}

QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    // Other boundaries use Qt's default, which works from text() and characterCount().
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    const ReadingRange line = LineAround(offset);
    *startOffset = static_cast<int>(line.start);
    *endOffset = static_cast<int>(line.end);
    return text(*startOffset, *endOffset);
}

QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    const ReadingRange here = LineAround(offset);
    // The first line has nothing before it, which Qt reports as -1, -1.
    if (here.start == 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // One before the line's start is the previous line's last character, so textAtOffset returns
    // that whole line.
    return textAtOffset(static_cast<int>(here.start) - 1, boundaryType, startOffset, endOffset);
}

QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    const ReadingRange here = LineAround(offset);
    // The last line reaches the text's end and has no line after it.
    if (here.end >= Reading().text.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // This line's end is the first character of the next line.
    return textAtOffset(static_cast<int>(here.end), boundaryType, startOffset, endOffset);
}

QRect PaneAccessible::characterRect(int offset) const {
    // The box of the shown line that holds the character.
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    const PaneReading& reading = Reading();
    if (!pane || !window_ || reading.lineStarts.empty() || offset < 0) return {};
    const std::size_t wanted = LineAtOffset(reading, static_cast<std::size_t>(offset));
    // Lines are stacked from the top line shown. A line that would pass the pane's bottom ends the
    // search, so characters off screen get an empty rect.
    std::int32_t y = pane->top;
    for (std::size_t i = TopLineIndex(*pane); i < reading.lineStarts.size(); ++i) {
        const LineEntry& line = pane->lines[i];
        if (y + line.height > pane->top + pane->height) break;
        if (i == wanted)
            return QRect(window_->mapToGlobal(QPoint(line.x, y)),
                         QSize(line.width + line.firstWordWidth, line.height));
        // A line can cover several rows (RowsOf), so the next line starts that many heights lower.
        // The box returned is one row high.
        y += line.height * RowsOf(line);
    }
    return {};
}

int PaneAccessible::offsetAtPoint(const QPoint& point) const {
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    if (!pane || !window_) return -1;
    // CodeAtPoint works in window coordinates, while Qt gives a screen point.
    const QPoint at = window_->mapFromGlobal(point);
    // CodeAtPoint only reads the pane.
    const std::optional<std::size_t> code =
        CodeAtPoint(const_cast<TextPane*>(pane), at.x(), at.y());
    if (!code) return -1;
    // The reading offset where that code's text begins.
    return static_cast<int>(ReadingRangeOf(*pane, Reading(), *code, *code).start);
}

QString PaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = std::max(characterCount(), offset);
    return {};
}

void PaneAccessible::Tell() {
    // While no screen reader listens, the told* fields stay as they were, so the next call that
    // does send compares against what was last sent.
    if (!ScreenReaderListening() || !window_) return;
    const TextPane* pane = source_.pane ? source_.pane() : nullptr;
    const LayoutKey key = KeyOf(pane);
    const bool newLayout = !(key == toldKey_);
    if (newLayout) {
        const QString now = ToQString(Reading().text);
        // The update replaces the whole previously told text, from offset 0, with the new text.
        QAccessibleTextUpdateEvent update(this, 0, toldText_, now);
        TellScreenReader(&update);
        toldText_ = now;
        toldKey_ = key;
    }
    const QString title = text(QAccessible::Description);
    if (title != toldTitle_) {
        toldTitle_ = title;
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        TellScreenReader(&described);
    }
    const ReadingRange selected = Selected();
    if (selected.start != toldSelection_.start || selected.end != toldSelection_.end) {
        toldSelection_ = selected;
        const bool none = selected.end <= selected.start;
        // An empty selection is sent as -1, -1.
        QAccessibleTextSelectionEvent event(this, none ? -1 : static_cast<int>(selected.start),
                                            none ? -1 : static_cast<int>(selected.end));
        TellScreenReader(&event);
    }
    // Last: the caret at the new top line, which a screen reader reads from.
    const int caret = cursorPosition();
    // After a new layout the caret event goes out even when its offset has not changed.
    if (newLayout || caret != toldCaret_) {
        toldCaret_ = caret;
        QAccessibleTextCursorEvent moved(this, caret);
        TellScreenReader(&moved);
    }
}
