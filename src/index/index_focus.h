#pragma once
// The index list's items as a keyboard and a screen reader know them: one item per record whose
// lines are shown (a wrapped title is one item), and a focused item that the arrow keys move.
// The list is drawn as before until a key gives it a focus; from then on a frame stands around
// the focused item's lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "index/index_list.h"

struct IndexItem {
    std::size_t record = 0;   // offset of the record in the list's buffer: stays across layouts
    std::uint16_t first = 0;  // its first and last line in the table
    std::uint16_t last = 0;
    std::uint16_t id = 0;
    std::uint8_t level = 0;
    bool heading = false;
    bool expanded = false;
    bool bookmark = false;  // an entry of the bookmarks section at the head of the index
    std::u16string title;   // in reading order
};

// The items whose lines are shown, in list order.
std::vector<IndexItem> ShownIndexItems(const IndexList& list);

// The position in items of the item of that record, or -1.
int FindIndexItem(const std::vector<IndexItem>& items, std::size_t record);

// The item of the lesson's first shown entry, or -1.
int LessonIndexItem(const std::vector<IndexItem>& items, std::uint16_t lesson);

// The box around an item's drawn lines, text and box picture, 2 pixels out, within the list; an
// empty box when none of its lines is drawn.
Rect DrawnItemBox(const IndexList& list, const IndexItem& item);

// Draws the focus frame (the text colour, one pixel) around the focused item, if it is drawn.
void DrawIndexFocus(IndexList* list);

// Focus moved by step items (+1 down, -1 up). Without a focus yet the focus goes to the lesson's
// item when it is drawn, else to the first item drawn. The list scrolls so that the focused item
// is drawn whole, and is painted again. False without items.
bool MoveIndexFocus(IndexList* list, int step, std::uint16_t lesson);

// The focused item, or -1.
int FocusedIndexItem(const IndexList& list, const std::vector<IndexItem>& items);
