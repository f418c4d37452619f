/*
 * Checks which folder the settings store lands in: an absolute XDG_CONFIG_HOME is used as given,
 * while an unset, empty or relative one falls back to the .config folder under HOME.
 */
#include "settings/store_path.h"

#include <gtest/gtest.h>

TEST(SettingsStorePath, UsesAnAbsoluteXdgConfigHomeElseTheHomeConfigFolder) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/Pelmora/settings.sqlite"},
        {nullptr, "/home/u", "/home/u/.config/Pelmora/settings.sqlite"},
        {"", "/home/u", "/home/u/.config/Pelmora/settings.sqlite"},
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        {"cfg", "/home/u", "/home/u/.config/Pelmora/settings.sqlite"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsStorePathFor(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
}
