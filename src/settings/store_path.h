#pragma once
// Where the per-user settings file lives: $XDG_CONFIG_HOME/Pelmora/settings.sqlite, falling back
// to ~/.config when XDG_CONFIG_HOME is unset, empty or not absolute.

#include <filesystem>

// The path for the given environment values; either may be null.
std::filesystem::path SettingsStorePathFor(const char* xdgConfigHome, const char* home);

// The path for this process's user.
std::filesystem::path SettingsStorePath();
