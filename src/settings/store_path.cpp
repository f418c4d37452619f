/*
 * Builds the per-user settings file path. SettingsStorePath reads the environment and the user
 * database, then hands the values to SettingsStorePathFor, which does the joining and can also be
 * called with chosen values.
 */
#include "settings/store_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {
bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// HOME, or the user database's home folder when HOME is not set.
const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, so the user database is asked instead.
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr ? user->pw_dir : nullptr;
}
}  // namespace

std::filesystem::path SettingsStorePathFor(const char* xdgConfigHome, const char* home) {
    std::filesystem::path configFolder;
    if (IsAbsolute(xdgConfigHome)) {
        configFolder = xdgConfigHome;
    } else {
        // With no home folder at all this is the relative ".config", so the file lands under the
        // current directory.
        configFolder = std::filesystem::path(home != nullptr ? home : "") / ".config";
    }
    return configFolder / "Pelmora" / "settings.sqlite";
}

std::filesystem::path SettingsStorePath() {
    return SettingsStorePathFor(std::getenv("XDG_CONFIG_HOME"), HomeFolder());
}
