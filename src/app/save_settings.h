#pragma once
// The settings writes of the ordered shutdown, in their fixed order. The caller holds them, and
// the bookmarks written after them, in one transaction.

#include <optional>

#include "settings/persisted_values.h"

// The panes' top rows, for the panes that exist at exit.
struct PaneRows {
    std::optional<std::uint16_t> top;     // written as "LastPosition"
    std::optional<std::uint16_t> bottom;  // written as "BottomSectionLastPosition"
};

// Writes every value that was loaded and is not empty or 0 where emptiness means "keep what is
// stored"; a value that was never loaded (memory ran out while loading) keeps what the store holds.
void SaveSettings(const PersistedValues& values, const PaneRows& rows);
