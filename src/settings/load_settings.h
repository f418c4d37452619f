#pragma once
// Start-up loading of every persisted value from the current settings store.

#include <functional>

#include "settings/persisted_values.h"

// The steps other modules own. Each returns false when memory ran out (AllocOrQuit returned
// nothing), which ends loading; a step without a hook is skipped and left unmarked. A step that
// found the store unreadable sets its bit in UnreadableValues, and is then not marked loaded.
struct LoadSettingsHooks {
    std::function<bool()> loadIndexBitmaps;  // bitmaps 201 to 203 for the index dialog
    std::function<bool()> loadBookmarks;     // the "Bookmarks" value
};

inline constexpr int kLoadSettingsOutOfMemory = -2;

// Reads the values in their fixed order, marking each in LoadedValues once its step is complete.
// Returns 0, or kLoadSettingsOutOfMemory when memory ran out: loading stopped there, and that
// value and every later one are left unread and unmarked.
int LoadSettings(PersistedValues& values, const LoadSettingsHooks& hooks = {});
