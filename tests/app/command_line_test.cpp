// The reader's command line: what each argument list asks for.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// Help anywhere in the list wins over everything, and version wins over unknown arguments. Only
// with neither is the first argument reported, even when more follow. The single-dash -help is not
// the help switch.
TEST(CommandLineTest, HelpAndVersionWinElseTheFirstArgumentIsUnknown) {
    using R = CommandLineRequest;
    const struct {
        std::vector<std::string> arguments;
        CommandLineRequest request;
        const char* unknown;
    } cases[] = {
        {{}, R::Run, ""},
        {{"--help"}, R::Help, ""},
        {{"-h"}, R::Help, ""},
        {{"--version"}, R::Version, ""},
        {{"--version", "--help"}, R::Help, ""},
        {{"--bogus", "--version"}, R::Version, ""},
        {{"--bogus"}, R::Unknown, "--bogus"},
        {{"book.txt", "--more"}, R::Unknown, "book.txt"},
        {{"-help"}, R::Unknown, "-help"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ReadCommandLine(c.arguments);
        // Failures are labelled with the first argument, or (none) for an empty list.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.request, c.request) << shown;
        EXPECT_EQ(line.unknown, c.unknown) << shown;
    }
}

TEST(CommandLineTest, TextsNameTheProgramItsVersionAndItsUsage) {
    EXPECT_EQ(VersionText(), "pelmora 1.83f\n");
    // rfind from position 0 matches only at the start, so the help text must begin with the usage
    // line.
    EXPECT_EQ(HelpText().rfind("usage: pelmora [--help | --version]\n", 0), 0u);
    const std::string unknown = UnknownArgumentLine("--bogus");
    EXPECT_EQ(unknown,
              "pelmora: unknown argument \"--bogus\"; usage: pelmora [--help | --version]\n");
}

}  // namespace
