#include "index/index_paint.h"

#include "app/event_codes.h"
#include "index/index_boxes.h"
#include "index/index_focus.h"
#include "textpane/paint.h"

namespace {

const Palette& ColoursOf(const IndexList& list) {
    return list.display ? list.display->colours : kDayPalette;
}

}  // namespace

int PaintIndexList(IndexList* list, bool erase) {
    if (!list || !list->data || !list->lines || !list->surface) return -1;
    DrawSurface& surface = *list->surface;
    list->drawnCount = 0;
    if (list->shownCount < list->topLine) list->topLine = list->maxTop;
    std::uint16_t i = FirstDrawnLine(*list);

    const Colour keptColour = surface.GetTextColor();
    // Titles are drawn in whatever background mode the surface has: an opaque cell must be the
    // paper's colour (the surface starts on white, the day's paper).
    const Palette& colours = ColoursOf(*list);
    const bool ownPaper = colours.paper != kDayPalette.paper;
    const Colour keptBackground = ownPaper ? surface.SetBkColor(colours.paper) : 0;
    const std::uint8_t firstFlags = i < list->lineCount ? list->lines[i].flags : 0;
    const FontHandle keptFont = SelectIndexFont(list, firstFlags | kIndexSetColour);
    std::uint8_t key = firstFlags & kFlagStyleKey;
    if (erase)
        FillPaneColour(surface, PaneBox{list->left, list->top, list->width, list->height},
                       colours.paper);

    std::int32_t y = list->top;
    std::int32_t room = list->height;
    std::int32_t boxedId = -1;
    std::uint16_t lastOffset = 0;
    for (; i < list->lineCount; ++i) {
        const IndexLine& line = list->lines[i];
        if (room < line.height) break;
        if (!(line.flags & kFlagShown)) continue;
        if ((line.flags & kFlagStyleKey) != key) {
            SelectIndexFont(list, line.flags | kIndexSetColour);
            key = line.flags & kFlagStyleKey;
        }
        // A box per record, on its first drawn line. A record's lines share its id and run
        // backwards through its stored title, so a line further on in the buffer than the line
        // before it starts the next record, even one with the same id (a bookmark of lesson 1
        // just before the book's own entry for it).
        if (line.id != boxedId || line.offset > lastOffset) {
            DrawIndexBox(list, line, y);
            boxedId = line.id;
        }
        lastOffset = line.offset;
        DrawCentred(surface, *list->display, list->data.bytes.get() + line.offset, line.length,
                    PaneBox{line.x, y, line.width, line.height});
        ++list->drawnCount;
        y += line.height;
        room -= line.height;
    }
    surface.SelectObject(keptFont);
    surface.SetTextColor(keptColour);
    if (ownPaper) surface.SetBkColor(keptBackground);
    DrawIndexFocus(list);
    return 0;
}

void DrawIndexBox(IndexList* list, const IndexLine& line, std::int32_t y) {
    IndexBox which = kBoxPage;
    if (line.id & kIdHeading) which = (line.flags & kFlagExpanded) ? kBoxMinus : kBoxPlus;
    const Bitmap* bitmap = list->boxes[which];
    if (!bitmap || !list->surface) return;
    const std::int32_t centring = (line.height - kBoxSize) / 2;
    const std::int32_t x = line.x + line.width + kBoxGap;
    const Palette& colours = ColoursOf(*list);
    if (colours.paper == kDayPalette.paper && colours.text == kDayPalette.text) {
        list->surface->BitBlt(x, centring > 0 ? y + centring : y, *bitmap);
        return;
    }
    // The pictures are black on white: drawn in the list's ink on its paper.
    list->surface->BitBlt(x, centring > 0 ? y + centring : y,
                          RecolouredBox(*bitmap, colours.text, colours.paper));
}

int ScrollIndexList(IndexList* list, std::int32_t delta) {
    if (!list) return -1;
    std::int32_t wanted = list->topLine + delta;
    if (wanted < 0)
        wanted = 0;
    else if (wanted > list->maxTop)
        wanted = list->maxTop;
    if (wanted == list->topLine) return 1;
    list->topLine = static_cast<std::uint16_t>(wanted);
    return PaintIndexList(list, true);
}

std::int32_t IndexScrollDelta(const IndexList& list, std::uint32_t code, std::int32_t position) {
    switch (code) {
        case kSbLineUp:
            return -1;
        case kSbLineDown:
            return 1;
        case kSbPageUp:
            return -list.drawnCount;
        case kSbPageDown:
            return list.drawnCount;
        case kSbThumbPosition:
        case kSbThumbTrack:
            return static_cast<std::int16_t>(position) - list.topLine;
        case kSbTop:
            return -static_cast<std::int16_t>(list.topLine);
        case kSbBottom:
            // One line down, not to the end.
            return 1;
        default:
            return 0;
    }
}
