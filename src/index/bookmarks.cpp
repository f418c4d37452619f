#include "index/bookmarks.h"

#include <cstring>
#include <vector>

#include "app/commands.h"
#include "app/event_codes.h"
#include "core/message_box.h"
#include "settings/persisted_values.h"
#include "settings/settings_io.h"

namespace {

bool IsLesson(std::uint16_t value) {
    return value % 2 == 1 && value <= 47;
}

// The lessons of a stored value, read little-endian up to its end or its first 0. An odd last byte
// and anything that is not a lesson are dropped; the copy always ends with a 0.
Owned<std::uint16_t> ListFromStoredValue(const std::uint8_t* bytes, std::uint32_t size,
                                         std::uint16_t* count) {
    const std::uint32_t values = size / 2;
    Owned<std::uint16_t> list = TryAllocateArray<std::uint16_t>(std::size_t{values} + 1);
    *count = 0;
    if (!list) return list;
    for (std::uint32_t i = 0; i < values; ++i) {
        const auto value = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (value == 0) break;
        if (IsLesson(value)) list[(*count)++] = value;
    }
    list[*count] = 0;
    return list;
}

}  // namespace

bool LoadBookmarks(AppState& app) {
    app.BookmarkList.reset();
    app.BookmarkCount = 0;
    std::uint32_t size = 0;
    ReadStatus status = ReadStatus::kRead;
    Owned<std::uint8_t> stored = ReadSettingBlob(kBookmarksValue, nullptr, &size, &status);
    if (status == ReadStatus::kOutOfMemory) return false;
    if (!stored) return true;
    app.BookmarkList = ListFromStoredValue(stored.get(), size, &app.BookmarkCount);
    return true;
}

void SaveBookmarks(AppState& app) {
    static const std::uint8_t kEmpty[2] = {0, 0};
    if (!app.BookmarkList) {
        WriteSettingBlob(kBookmarksValue, kEmpty, sizeof kEmpty);
        return;
    }
    const std::uint32_t values = std::uint32_t{app.BookmarkCount} + 1;
    std::vector<std::uint8_t> bytes(2 * values);
    for (std::uint32_t i = 0; i < values; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(app.BookmarkList[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(app.BookmarkList[i] >> 8);
    }
    WriteSettingBlob(kBookmarksValue, bytes.data(), 2 * values);
}

void FreeBookmarks(AppState& app) {
    app.BookmarkList.reset();
}

int IsBookmarked(const AppState& app) {
    if (!app.BookmarkList) return 0;
    for (const std::uint16_t* p = app.BookmarkList.get(); *p != 0; ++p)
        if (*p == app.Lesson) return 1;
    return 0;
}

void AddBookmark(AppState& app) {
    if (IsBookmarked(app)) return;
    Owned<std::uint16_t> grown =
        TryAllocateArray<std::uint16_t>(std::size_t{app.BookmarkCount} + 2);
    if (!grown) return;
    if (app.BookmarkList)
        std::memcpy(grown.get(), app.BookmarkList.get(), app.BookmarkCount * sizeof(std::uint16_t));
    grown[app.BookmarkCount] = app.Lesson;
    ++app.BookmarkCount;
    grown[app.BookmarkCount] = 0;
    app.BookmarkList = std::move(grown);
}

void RemoveBookmark(AppState& app) {
    if (!app.BookmarkList) return;
    std::uint16_t* list = app.BookmarkList.get();
    std::uint16_t kept = 0;
    for (std::uint16_t* p = list; *p != 0; ++p) {
        if (*p == app.Lesson)
            --app.BookmarkCount;
        else
            list[kept++] = *p;
    }
    list[kept] = 0;
}

void ToggleBookmark(AppState& app, int bookmarked) {
    if (!bookmarked) {
        AddBookmark(app);
        return;
    }
    if (!(app.BookmarkPromptFlags & kBookmarkDontAsk)) {
        const MessageAnswer answer = ShowMessageBox(
            u"Remove Bookmark?\n\nCancel - Don't ask again", u"Bookmark", MessageIcon::None,
            WindowHandle::MainWindow, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::No) return;
        if (answer == MessageAnswer::Cancel) app.BookmarkPromptFlags |= kBookmarkDontAsk;
    }
    RemoveBookmark(app);
}

int UpdateBookmarkCheck(AppState& app, bool force) {
    if (!app.Services) return 0;
    return SetMenuCheck(app, force, kCmdBookmark, IsBookmarked(app) != 0);
}

void InstallBookmarkHooks(AppHooks& hooks) {
    hooks.loadBookmarks = [](AppState& app) { return LoadBookmarks(app); };
    hooks.saveBookmarks = [](AppState& app) { SaveBookmarks(app); };
    hooks.freeBookmarks = [](AppState& app) { FreeBookmarks(app); };
    hooks.updateBookmarkCheck = [](AppState& app) { UpdateBookmarkCheck(app); };
    hooks.toggleBookmark = [](AppState& app) { ToggleBookmark(app, IsBookmarked(app)); };
}
