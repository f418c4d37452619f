#pragma once
// The reader's command line: --help and --version are answered without starting the reader (or
// disturbing a running copy); anything else it does not know is refused.

#include <string>
#include <vector>

enum class CommandLineRequest { Run, Help, Version, Unknown };

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Run;
    std::string unknown;  // Unknown: the first argument not understood
};

// Reads the arguments after the program's name. --help (or -h) and --version win wherever they
// stand; with neither, the first other argument makes the request Unknown.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// What --help and --version print, and the one line an unknown argument gets.
std::string HelpText();
std::string VersionText();
std::string UnknownArgumentLine(const std::string& argument);
