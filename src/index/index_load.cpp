/*
 * Builds the index list a dialog shows: the index chunk with bookmark entries put ahead of it,
 * laid out for rect, with the given lesson's entry made shown.
 */
#include "index/index_load.h"

#include "content/chunk.h"
#include "index/bookmark_section.h"

IndexListHandle LoadIndex(AppState& app, DrawSurface* surface, const Rect* rect,
                          const PaneSettings& settings, std::uint16_t lesson) {
    std::size_t length = 0;
    IndexRecords records;
    records.bytes = LoadAppChunk(app, kIndexChunk, &length);
    // The chunk's text and the NUL after it may be read.
    if (records) records.size = length + 1;
    records = PrependBookmarks(app, std::move(records));

    IndexListHandle list = CreateIndexList(surface, &app.Display, rect, settings, kIndexStartLines);
    if (!list) return list;
    for (std::size_t i = 0; i < app.IndexBitmaps.size(); ++i)
        list->boxes[i] = app.IndexBitmaps[i].get();
    // The layout result is not checked, so the list is returned even when it is empty or memory
    // ran short.
    LayoutIndexList(list.get(), std::move(records), false);
    RevealLesson(list.get(), lesson);
    return list;
}
