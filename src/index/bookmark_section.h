#pragma once
// The bookmarks at the head of the index: a heading ("jiyu", id 0x8877, shown and expanded)
// followed by one level-2 entry per bookmarked lesson found in the index, with that lesson's
// title, in the order the bookmarks were added.

#include "app/app_state.h"
#include "index/index_records.h"

inline constexpr std::uint16_t kBookmarksHeadingId = 0x8877;

// A new buffer with the bookmarks section built from the index's titles (index may be none:
// the heading alone), or none when memory runs out.
IndexRecords BuildBookmarkSection(const AppState& app, const IndexRecords& index);

// One buffer with the records of first, then of second. Either may be none (the other is given
// back). Without memory, first is freed and second given back.
IndexRecords JoinIndexRecords(IndexRecords first, IndexRecords second);

// The records the index dialog shows: the bookmarks section ahead of the index when there are
// bookmarks and the section could be built, else the index as it was.
IndexRecords PrependBookmarks(const AppState& app, IndexRecords index);
