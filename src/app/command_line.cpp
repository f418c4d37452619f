/*
 * Turns the argument list into a single request and produces the texts printed for help, for the
 * version and for an unknown argument.
 */
#include "app/command_line.h"

#include "about/update_check.h"

namespace {

constexpr char kUsage[] = "usage: pelmora [--help | --version]";

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        // Help returns at once, so "--version -h" gives Help. Version is only remembered, so a
        // later help can still win.
        if (argument == "--help" || argument == "-h") return {CommandLineRequest::Help, {}};
        if (argument == "--version") line.request = CommandLineRequest::Version;
    }
    if (line.request == CommandLineRequest::Version) return line;
    // With neither flag, any argument is refused, and only the first is reported: "x y" gives
    // Unknown with "x".
    if (!arguments.empty()) return {CommandLineRequest::Unknown, arguments.front()};
    return line;
}

std::string HelpText() {
    return std::string(kUsage) +
           "\n\n"
           "Reads the book: an article's text above, its commentary below. Only one copy runs\n"
           "for each user: starting another brings the running one forward.\n\n"
           "  -h, --help  show this help and end\n"
           "  --version   show the version and end\n";
}

std::string VersionText() {
    std::string version;
    // Each UTF-16 unit is narrowed to one char. The version text is plain ASCII, so it comes
    // through unchanged.
    for (const char16_t* c = kVersionText; *c; ++c) version += static_cast<char>(*c);
    return "pelmora " + version + "\n";
}

std::string UnknownArgumentLine(const std::string& argument) {
    return "pelmora: unknown argument \"" + argument + "\"; " + kUsage + "\n";
}
