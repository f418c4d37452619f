// Where a tap falls in the index list, and expanding and collapsing a heading.
#include "index/index_list.h"
#include "index/index_paint.h"

namespace {

bool IsShown(const IndexLine& line) {
    return (line.flags & kFlagShown) != 0;
}

}  // namespace

// Walks the drawn lines from the top, tracking each one's top y. Hidden lines are skipped and take
// no room.
std::int32_t HitTestIndex(IndexList* list, std::int32_t x, std::int32_t y) {
    if (!list || !list->data || !list->lines) return 0;
    if (x < list->left || x > list->left + list->width || y < list->top ||
        y > list->top + list->height)
        return 0;
    std::uint16_t i = FirstDrawnLine(*list);
    std::int32_t lineTop = list->top;
    std::int32_t room = list->height;
    for (; i < list->lineCount; ++i) {
        const IndexLine& line = list->lines[i];
        // The first line that does not fit whole ends the page, so a tap below that point reports
        // kHitBelowLines.
        if (room < line.height) break;
        if (!IsShown(line)) continue;
        const auto bottom = static_cast<std::uint16_t>(lineTop + line.height);
        // A tap exactly on a line's bottom y belongs to that line.
        if (y > bottom) {
            lineTop += line.height;
            room -= line.height;
            continue;
        }
        const std::int32_t boxEnd = line.x + line.width + kBoxReach;
        // This spans the text plus kBoxReach pixels to its right, where the box is. An entry gives
        // its lesson number, and a heading toggles.
        if (x >= line.x && x <= boxEnd) {
            if (line.id & kIdEntry) return line.id & kIdNumber;
            return ToggleIndexSection(list, i);
        }
        // Right of the box only a heading reacts. A tap left of the text, or right of an entry's
        // box, does nothing.
        if (x > boxEnd && (line.id & kIdHeading)) return ToggleIndexSection(list, i);
        return 0;
    }
    return kHitBelowLines;
}

std::int32_t ToggleIndexSection(IndexList* list, std::uint16_t line) {
    if (!list || !list->lines || line >= list->lineCount) return 0;
    IndexLine* lines = list->lines.get();
    const std::uint16_t id = lines[line].id;
    const std::int32_t number = id & kIdNumber;
    const bool wasExpanded = (lines[line].flags & kFlagExpanded) != 0;

    // The lines of a wrapped heading are one: all of them flip, so its box (drawn on whichever of
    // them is drawn first) follows its state, and the walk below starts after the last of them.
    std::uint16_t first = line;
    while (first > 0 && lines[first - 1].id == id) --first;
    std::uint16_t last = line;
    while (last + 1 < list->lineCount && lines[last + 1].id == id) ++last;
    for (std::uint16_t i = first; i <= last; ++i) {
        if (wasExpanded)
            lines[i].flags &= static_cast<std::uint8_t>(~kFlagExpanded);
        else
            lines[i].flags |= kFlagExpanded;
    }

    const std::uint16_t shownBefore = list->shownCount;
    // The line right after the heading's run sets the child indent. Indents are measured from the
    // right edge, so they grow with depth.
    const std::int32_t child = IndentOf(*list, lines[last + 1]);
    for (std::uint16_t i = last + 1; i < list->lineCount; ++i) {
        IndexLine& l = lines[i];
        const std::int32_t indent = IndentOf(*list, l);
        if (indent < child) break;
        // Collapsing hides every deeper line, grandchildren included. Expanding shows only lines
        // at the child indent, so deeper lines stay hidden.
        if (wasExpanded) {
            if (IsShown(l)) {
                l.flags &= static_cast<std::uint8_t>(~kFlagShown);
                --list->shownCount;
            }
        } else if (indent == child && !IsShown(l)) {
            l.flags |= kFlagShown;
            ++list->shownCount;
        }
    }
    // maxTop depends on shownCount, so it is recomputed only when the count changed.
    if (list->shownCount != shownBefore) ComputeMaxTop(list);
    PaintIndexList(list, true);
    return -number;
}
