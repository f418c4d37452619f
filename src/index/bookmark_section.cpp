/*
 * Builds a section of bookmark records and puts it in front of the book's index.
 * BuildBookmarkSection runs PutSection twice, first with no buffer to measure and then to write,
 * so the size and the bytes come from the same code. Each bookmarked lesson found in the index is
 * copied as a level-2 record under a level-1 heading. JoinIndexRecords copies two record runs into
 * one buffer, and PrependBookmarks chains these steps, falling back to the unchanged index when
 * there are no bookmarks or an allocation fails.
 */
#include "index/bookmark_section.h"

#include <cstring>

namespace {

constexpr std::uint8_t kHeadingFlags = 0xC1;  // shown, expanded, style key 1
constexpr std::uint8_t kEntryFlags = 0x81;    // shown, style key 1
constexpr std::uint8_t kHeadingTitle[] = {'j', 'i', 'y', 'u'};

// Writes a record at out (when given) and returns its size.
std::size_t PutRecord(std::uint8_t* out, std::uint16_t id, std::uint8_t flags, std::uint8_t level,
                      const std::uint8_t* title, std::size_t length) {
    // The record holds the id's low byte, then its high byte, the flags and the level, then the
    // title bytes and a zero. A four-byte title therefore takes kRecordHeader + 5 bytes.
    if (out) {
        out[0] = static_cast<std::uint8_t>(id & 0xFF);
        out[1] = static_cast<std::uint8_t>(id >> 8);
        out[2] = flags;
        out[3] = level;
        std::memcpy(out + kRecordHeader, title, length);
        out[kRecordHeader + length] = 0;
    }
    return kRecordHeader + length + 1;
}

// The index's first record with the id, if any.
bool FindRecord(const IndexRecords& index, std::uint16_t id, IndexEntry* found) {
    IndexEntry entry;
    // Steps from record to record by entry.Next() until ReadIndexEntry reports no more.
    for (std::size_t offset = 0; ReadIndexEntry(index.bytes.get(), index.size, offset, &entry);
         offset = entry.Next()) {
        if (entry.id == id) {
            *found = entry;
            return true;
        }
    }
    return false;
}

// The section's records written at out (when given); returns their size.
std::size_t PutSection(std::uint8_t* out, const AppState& app, const IndexRecords& index) {
    std::size_t size =
        PutRecord(out, kBookmarksHeadingId, kHeadingFlags, 1, kHeadingTitle, sizeof kHeadingTitle);
    // BookmarkList is read up to its first 0. Each lesson maps to id kIdEntry + lesson, cut to 16
    // bits. A lesson without a record is skipped in both passes alike, so the measured and the
    // written sizes agree.
    for (const std::uint16_t* lesson = app.BookmarkList.get(); lesson && *lesson != 0; ++lesson) {
        const auto id = static_cast<std::uint16_t>(kIdEntry + *lesson);
        IndexEntry entry;
        if (!FindRecord(index, id, &entry)) continue;
        // out + size is just past the records written so far. In the measuring pass out is null,
        // and PutRecord only counts.
        size += PutRecord(out ? out + size : nullptr, id, kEntryFlags, 2,
                          index.bytes.get() + entry.Title(), entry.titleLength);
    }
    return size;
}

}  // namespace

IndexRecords BuildBookmarkSection(const AppState& app, const IndexRecords& index) {
    const std::size_t size = PutSection(nullptr, app, index);
    IndexRecords section;
    // kRecordTerminator zero bytes follow the records. If allocation fails, the empty section is
    // returned and PrependBookmarks keeps the index.
    section.bytes = TryAllocateArray<std::uint8_t>(size + kRecordTerminator);
    if (!section) return section;
    PutSection(section.bytes.get(), app, index);
    std::memset(section.bytes.get() + size, 0, kRecordTerminator);
    section.size = size + kRecordTerminator;
    return section;
}

IndexRecords JoinIndexRecords(IndexRecords first, IndexRecords second) {
    if (!second) return first;
    if (!first) return second;
    // The two record runs are copied back to back, and one run of kRecordTerminator zero bytes
    // closes the joined list.
    const std::size_t a = IndexRecordsLength(first.bytes.get(), first.size);
    const std::size_t b = IndexRecordsLength(second.bytes.get(), second.size);
    IndexRecords joined;
    joined.bytes = TryAllocateArray<std::uint8_t>(a + b + kRecordTerminator);
    // If allocation fails, second is returned alone and first is dropped; from PrependBookmarks,
    // that is the index without bookmarks.
    if (!joined) return second;
    std::memcpy(joined.bytes.get(), first.bytes.get(), a);
    std::memcpy(joined.bytes.get() + a, second.bytes.get(), b);
    std::memset(joined.bytes.get() + a + b, 0, kRecordTerminator);
    joined.size = a + b + kRecordTerminator;
    return joined;
}

IndexRecords PrependBookmarks(const AppState& app, IndexRecords index) {
    // No list or a count of 0 leaves the index as it is, with no allocation.
    if (!app.BookmarkList || app.BookmarkCount == 0) return index;
    IndexRecords section = BuildBookmarkSection(app, index);
    if (!section) return index;
    return JoinIndexRecords(std::move(section), std::move(index));
}
