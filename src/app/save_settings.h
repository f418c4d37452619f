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
// stored"; a value corrected at start-up is written even when it became 0. A value that was never
// loaded (memory ran out while loading) keeps what the store holds. Given atStart, what the run
// began with, a value is written only when it differs from it (or was corrected at start-up, or
// the store holds no such value yet): what another copy of the program saved meanwhile stays,
// and what the store holds is never overwritten with defaults the run could not read past.
void SaveSettings(const PersistedValues& values, const PaneRows& rows,
                  const PersistedValues* atStart = nullptr);
