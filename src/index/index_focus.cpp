/*
 * Builds a view of the index list as items, one per record, each covering the shown lines first to
 * last, and handles keyboard focus on them. The focus is kept as a record offset in focusRecord,
 * not as an item position, so it stays on its record when sections collapse or expand.
 * DrawIndexFocus and MoveIndexFocus rebuild the items each time. They compare each item's count of
 * shown lines before it with topLine and drawnCount, which PaintIndexList and ScrollIndexList keep
 * up to date. MoveIndexFocus therefore paints before testing whether the focused item is drawn
 * whole.
 */
#include "index/index_focus.h"

#include <algorithm>

#include "core/utf8.h"
#include "index/bookmark_section.h"
#include "index/index_paint.h"
#include "textpane/copy_text.h"

namespace {

bool IsShownLine(const IndexLine& line) {
    return (line.flags & kFlagShown) != 0;
}

// Shown lines before line i.
std::int32_t ShownBefore(const IndexList& list, std::uint16_t i) {
    std::int32_t shown = 0;
    for (std::uint16_t j = 0; j < i && j < list.lineCount; ++j) shown += IsShownLine(list.lines[j]);
    return shown;
}

std::int32_t ShownIn(const IndexList& list, const IndexItem& item) {
    std::int32_t shown = 0;
    for (std::uint16_t j = item.first; j <= item.last; ++j) shown += IsShownLine(list.lines[j]);
    return shown;
}

bool DrawnWhole(const IndexList& list, const IndexItem& item) {
    // For example, with topLine 3 and drawnCount 10, an item with 5 shown lines before it and 2 of
    // its own gives 5 >= 3 and 7 <= 13, so it is drawn whole.
    const std::int32_t before = ShownBefore(list, item.first);
    return before >= list.topLine && before + ShownIn(list, item) <= list.topLine + list.drawnCount;
}

}  // namespace

std::vector<IndexItem> ShownIndexItems(const IndexList& list) {
    std::vector<IndexItem> items;
    const std::uint8_t* bytes = list.data.bytes.get();
    if (!bytes || !list.lines) return items;
    IndexEntry entry;
    std::size_t at = 0;
    // Lines and records are walked together, so the lines are expected in increasing record
    // offset. A record is advanced past once a line's offset reaches the next record's start.
    bool haveEntry = ReadIndexEntry(bytes, list.data.size, at, &entry);
    // The bookmarks section: the records after its heading, up to one no deeper than it.
    bool inBookmarks = false;
    std::uint8_t bookmarksLevel = 0;
    std::size_t seenRecord = kNoIndexFocus;
    for (std::uint16_t i = 0; i < list.lineCount && haveEntry; ++i) {
        const IndexLine& line = list.lines[i];
        while (haveEntry && line.offset >= entry.Next()) {
            at = entry.Next();
            haveEntry = ReadIndexEntry(bytes, list.data.size, at, &entry);
        }
        if (!haveEntry) break;
        // Only a record's first line makes an item. If that line is hidden, the record is skipped,
        // and its later shown lines are not added either, because items.back() then belongs to
        // another record.
        if (entry.offset != seenRecord) {
            seenRecord = entry.offset;
            // The bookmarks section is tracked on every record, shown or hidden, so it also ends
            // at a hidden heading of the same or a lower level.
            if (entry.id == kBookmarksHeadingId) {
                inBookmarks = true;
                bookmarksLevel = entry.level;
            } else if (inBookmarks && entry.level <= bookmarksLevel) {
                inBookmarks = false;
            }
            if (!IsShownLine(line)) continue;
            IndexItem item;
            item.record = entry.offset;
            item.first = item.last = i;
            item.id = entry.id;
            item.level = entry.level;
            item.heading = (entry.id & kIdHeading) != 0;
            item.expanded = (line.flags & kFlagExpanded) != 0;
            // The bookmarks heading itself does not count as a bookmark.
            item.bookmark = inBookmarks && entry.id != kBookmarksHeadingId;
            // A title that fails conversion becomes an empty string.
            item.title = Utf8ToUtf16(CodesToUnicode(bytes + entry.Title(), entry.titleLength, true))
                             .value_or(std::u16string());
            items.push_back(std::move(item));
        } else if (!items.empty() && items.back().record == entry.offset && IsShownLine(line)) {
            items.back().last = i;
        }
    }
    return items;
}

int FindIndexItem(const std::vector<IndexItem>& items, std::size_t record) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].record == record) return static_cast<int>(i);
    return -1;
}

// Bookmark copies are skipped, so this finds the lesson's own entry in the index and not its copy
// among the bookmarks.
int LessonIndexItem(const std::vector<IndexItem>& items, std::uint16_t lesson) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].bookmark && (items[i].id & kIdEntry) && (items[i].id & kIdNumber) == lesson)
            return static_cast<int>(i);
    return -1;
}

int FocusedIndexItem(const IndexList& list, const std::vector<IndexItem>& items) {
    return list.focusRecord == kNoIndexFocus ? -1 : FindIndexItem(items, list.focusRecord);
}

Rect DrawnItemBox(const IndexList& list, const IndexItem& item) {
    Rect box{0, 0, 0, 0};
    bool any = false;
    std::int32_t y = list.top;
    std::int32_t room = list.height;
    // Lines are laid out down from the first drawn one, and the loop stops at the first line
    // taller than the room left, so lines cut off at the bottom are not boxed.
    for (std::uint16_t i = FirstDrawnLine(list); i < list.lineCount && i <= item.last; ++i) {
        const IndexLine& line = list.lines[i];
        if (room < line.height) break;
        if (!IsShownLine(line)) continue;
        if (i >= item.first) {
            // The box reaches kBoxGap + kBoxSize past the text. For example, x 20 and width 50
            // with a gap of 3 and a size of 9 give a right edge of 82, or 84 after the 2-pixel
            // padding below, within the list's width.
            const std::int32_t right = line.x + line.width + kBoxGap + kBoxSize;
            if (!any) box = Rect{line.x, y, right, y + line.height};
            box.left = std::min<std::int32_t>(box.left, line.x);
            box.right = std::max(box.right, right);
            box.bottom = y + line.height;
            any = true;
        }
        y += line.height;
        room -= line.height;
    }
    // An item with no drawn line gives an empty rectangle, which DrawIndexFocus skips.
    if (!any) return box;
    box.left = std::max(list.left, box.left - 2);
    box.top = std::max(list.top, box.top);
    box.right = std::min(list.left + list.width, box.right + 2);
    box.bottom = std::min(list.top + list.height, box.bottom);
    return box;
}

void DrawIndexFocus(IndexList* list) {
    if (!list || !list->surface || list->focusRecord == kNoIndexFocus) return;
    const std::vector<IndexItem> items = ShownIndexItems(*list);
    const int focused = FocusedIndexItem(*list, items);
    if (focused < 0) return;
    const Rect box = DrawnItemBox(*list, items[static_cast<std::size_t>(focused)]);
    if (box.right <= box.left || box.bottom <= box.top) return;
    DrawSurface& surface = *list->surface;
    const Colour ink = list->display ? list->display->colours.text : kDayPalette.text;
    const PenHandle pen = surface.CreatePen(ink);
    const PenHandle keptPen = surface.SelectObject(pen);
    // The null brush leaves the inside unfilled, so only the outline is drawn. The old pen and
    // brush are selected back before the new pen is deleted.
    const BrushHandle keptBrush = surface.SelectObject(surface.GetStockObject(StockBrush::Null));
    surface.Rectangle(box.left, box.top, box.right, box.bottom);
    surface.SelectObject(keptBrush);
    surface.SelectObject(keptPen);
    surface.DeleteObject(pen);
}

bool MoveIndexFocus(IndexList* list, int step, std::uint16_t lesson) {
    if (!list) return false;
    const std::vector<IndexItem> items = ShownIndexItems(*list);
    if (items.empty()) return false;
    int focused = FocusedIndexItem(*list, items);
    // The first move does not step. It takes the lesson's entry if that is drawn whole, otherwise
    // the first item starting at or below topLine, and otherwise item 0.
    if (focused < 0) {
        // The first key shows where the focus starts: the lesson's entry when it is on the page.
        focused = LessonIndexItem(items, lesson);
        if (focused < 0 || !DrawnWhole(*list, items[static_cast<std::size_t>(focused)])) {
            focused = 0;
            const std::int32_t top = list->topLine;
            for (std::size_t i = 0; i < items.size(); ++i)
                if (ShownBefore(*list, items[i].first) >= top) {
                    focused = static_cast<int>(i);
                    break;
                }
        }
    } else {
        // The result is clamped to the ends, so Down on the last of 5 items keeps item 4, though
        // the list is still repainted and the function returns true.
        focused = std::clamp(focused + step, 0, static_cast<int>(items.size()) - 1);
    }
    const IndexItem& item = items[static_cast<std::size_t>(focused)];
    list->focusRecord = item.record;
    // Scroll until the item is drawn whole: the page's size is known only once it is painted.
    PaintIndexList(list, true);
    // When the item is above the page, the delta is negative. When it is below, the delta brings
    // its last line to the page's bottom: topLine 10, drawnCount 6, with 18 lines before and 1
    // line of its own, gives 18 + 1 - 16 = 3. The loop is capped at eight tries and also stops
    // when ScrollIndexList returns 1.
    for (int tries = 0; tries < 8 && !DrawnWhole(*list, item); ++tries) {
        const std::int32_t before = ShownBefore(*list, item.first);
        std::int32_t delta = 0;
        if (before < list->topLine)
            delta = before - list->topLine;
        else
            delta = before + ShownIn(*list, item) - (list->topLine + list->drawnCount);
        if (delta == 0 || ScrollIndexList(list, delta) == 1) break;
    }
    return true;
}
