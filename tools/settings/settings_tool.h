#pragma once
// The pelmora-settings command line: list, read, write and delete values in the settings store,
// so a user can set the values the reader only reads ("SurroundingGutter", most "Flags" bits).

#include <ostream>
#include <string>
#include <vector>

inline constexpr int kToolOk = 0;
inline constexpr int kToolFailed = 1;  // missing value, store cannot be read or written
inline constexpr int kToolBadUsage = 2;

// args excludes the program name.
int RunSettingsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
