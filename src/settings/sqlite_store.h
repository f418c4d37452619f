#pragma once
// The settings store kept in one SQLite file per user. The file is opened on first use and created
// by the first write; a file that is missing, locked, damaged or unreadable reads as holding no
// values and refuses writes, so the program runs on with its defaults.

#include <filesystem>
#include <memory>

#include "settings/settings_store.h"

// How long an operation waits for another process's lock before it gives up.
constexpr int kDefaultBusyTimeoutMs = 250;

std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::filesystem::path& path,
                                                       int busyTimeoutMs = kDefaultBusyTimeoutMs);

// The store at SettingsStorePath(), its folder created when missing.
std::unique_ptr<SettingsStore> OpenUserSettingsStore();
