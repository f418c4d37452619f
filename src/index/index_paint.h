#pragma once
// Painting and scrolling the index list: a page of shown lines from the first drawn line, each
// record's box on its first drawn line, and the scroll-bar codes turned into line deltas.

#include <cstdint>

#include "index/index_list.h"

// Draws the lines that fit from the first drawn line (erasing the list's rectangle first when
// asked), sets drawnCount. 0, or -1 without a list, buffer or table.
int PaintIndexList(IndexList* list, bool erase);

// The record's box 4 pixels right of the line's text, centred on the line: plus or minus for a
// heading, the page for every other line. Nothing when that bitmap is missing.
void DrawIndexBox(IndexList* list, const IndexLine& line, std::int32_t y);

// Moves topLine by delta within 0 to maxTop and repaints; 1 when nothing moved.
int ScrollIndexList(IndexList* list, std::int32_t delta);

// The line delta of a scroll-bar request (the handheld's scroll codes; position: the thumb's,
// for codes 4 and 5).
std::int32_t IndexScrollDelta(const IndexList& list, std::uint32_t code, std::int32_t position);
