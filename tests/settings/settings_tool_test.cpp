// Runs pelmora-settings as its own process on a temporary store and checks what it prints and
// what the reader's own functions then find in the store.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "settings/settings_io.h"
#include "settings/sqlite_store.h"
#include "store_fixture.h"

namespace {

// Result of one tool run: exitCode stays -1 when the process did not end by a normal exit, and out
// and err hold everything it wrote to stdout and stderr.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps an argument in single quotes for the shell and turns each embedded quote into the four
// characters '\'' (close, escaped quote, reopen). Spaces, semicolons, tabs and backslashes then
// pass through to the tool unchanged.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Reads the whole file as text; a file that cannot be opened yields an empty string.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class SettingsToolTest : public ::testing::Test {
  protected:
    // Builds one shell command: the tool path, then --store with the fixture's path unless
    // withStore is false, then each argument quoted. stdout and stderr go to files in the
    // temporary folder, replaced on each run, and are read back after std::system returns.
    // WEXITSTATUS is used only when WIFEXITED says the process exited normally.
    ToolRun Run(const std::vector<std::string>& args, bool withStore = true) {
        std::string command = Quote(PELMORA_SETTINGS_TOOL);
        if (withStore) command += " --store " + Quote(storePath_.string());
        for (const std::string& arg : args) command += " " + Quote(arg);
        const std::filesystem::path out = folder_.path() / "out.txt";
        const std::filesystem::path err = folder_.path() / "err.txt";
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        const int status = std::system(command.c_str());
        return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }

    TempFolder folder_;
    // Declared after folder_, so folder_ is constructed first and its path is ready when this is
    // initialized.
    std::filesystem::path storePath_ = folder_.path() / "settings.sqlite";
};

// Sets one value of each type, including a key and name full of quotes and SQL text with empty
// bytes, then reads them back with get under other spellings of the key and name. A number prints
// as decimal and eight-digit hex, plus its signed reading when the top bit is set. So 0xD1140840
// prints as 3507750976 and -787216320, while 4 prints only as 4 (0x00000004).
TEST_F(SettingsToolTest, SetGetListAndDeleteRoundTrip) {
    const std::vector<std::vector<std::string>> sets = {
        {"set", "maker", "SurroundingGutter", "number", "4"},
        {"set", "program", "Flags", "number", "0xD1140840"},
        {"set", "program", "BottomSection", "number", "34"},
        {"set", "program", "FontName", "text", "Ezra SIL \u05D0"},
        {"set", "program", "SearchString", "bytes", "e0e100"},
        {"set", "Some\\Other 'Key'", "x; DROP TABLE settings_values", "bytes", ""},
    };
    for (const auto& args : sets) {
        const ToolRun run = Run(args);
        // args[2] is the value name, so a failure names the setting that was refused, along with
        // the tool's stderr.
        EXPECT_EQ(run.exitCode, 0) << args[2] << ": " << run.err;
    }

    EXPECT_EQ(Run({"get", "maker", "surroundinggutter"}).out, "number\t4 (0x00000004)\n");
    EXPECT_EQ(Run({"get", "Program", "FLAGS"}).out,
              "number\t3507750976 (0xD1140840, -787216320)\n");
    EXPECT_EQ(Run({"get", "program", "FontName"}).out, "text\tEzra SIL \u05D0\n");
    EXPECT_EQ(Run({"get", "program", "SearchString"}).out, "bytes\te0e100\n");
    // The full key path and the "program" alias reach the same key.
    EXPECT_EQ(Run({"get", "Software\\Pelmora\\Kelvane (Orlimet)", "BottomSection"}).out,
              "number\t34 (0x00000022)\n");

    const ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0);
    // One line per value, holding key path, name, type and rendering, separated by tabs. The
    // expected order runs by key path and then value name, compared without regard to case, and
    // empty bytes leave the last field empty.
    EXPECT_EQ(list.out,
              "software\\Pelmora\tSurroundingGutter\tnumber\t4 (0x00000004)\n"
              "Software\\Pelmora\\Kelvane (Orlimet)\tBottomSection\tnumber\t34 (0x00000022)\n"
              "Software\\Pelmora\\Kelvane (Orlimet)\tFlags\tnumber\t"
              "3507750976 (0xD1140840, -787216320)\n"
              "Software\\Pelmora\\Kelvane (Orlimet)\tFontName\ttext\tEzra SIL \u05D0\n"
              "Software\\Pelmora\\Kelvane (Orlimet)\tSearchString\tbytes\te0e100\n"
              "Some\\Other 'Key'\tx; DROP TABLE settings_values\tbytes\t\n");

    // What the tool wrote is what the reader reads.
    SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath_, 0));
    // The library's own readers see the values that the separate process wrote: number, text and
    // 8-bit string alike.
    EXPECT_EQ(ReadNumber(MakerKey, u"SurroundingGutter", 0), 4);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(u"Flags", 0)), 0xD1140840u);
    EXPECT_EQ(ReadSettingNumber(u"BottomSection", 0), 34);
    EXPECT_EQ(std::u16string(ReadSettingText(u"FontName").get()), u"Ezra SIL \u05D0");
    std::uint8_t search[34] = {};
    ReadSettingString8(u"SearchString", search, sizeof search);
    // The tool stored e0e100, so the reader stops at that NUL and the buffer holds the two high
    // bytes.
    EXPECT_STREQ(reinterpret_cast<const char*>(search), "\xE0\xE1");
    SetCurrentSettingsStore(nullptr);

    // Delete matches regardless of case. Getting or deleting a value that is gone exits 1, get
    // prints "no value" on stderr, and list no longer shows the value.
    EXPECT_EQ(Run({"delete", "MAKER", "SurroundingGutter"}).exitCode, 0);
    const ToolRun gone = Run({"get", "maker", "SurroundingGutter"});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_NE(gone.err.find("no value"), std::string::npos) << gone.err;
    EXPECT_EQ(Run({"delete", "maker", "SurroundingGutter"}).exitCode, 1);
    EXPECT_EQ(Run({"list"}).out.find("SurroundingGutter"), std::string::npos);
}

// Each malformed command line exits 2 with the usage text on stderr and writes nothing. Numbers
// just past the unsigned 32-bit top (4294967296) and the signed bottom (-2147483649) are refused.
// Bytes need an even count of hex digits, and text must be valid UTF-8.
TEST_F(SettingsToolTest, BadArgumentsPrintUsageAndExitTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frob"},
        {"list", "extra"},
        {"get", "program"},
        {"set", "program", "Flags", "number"},
        {"set", "program", "Flags", "number", "12x"},
        {"set", "program", "Flags", "number", "4294967296"},
        {"set", "program", "Flags", "number", "-2147483649"},
        {"set", "program", "Flags", "number", ""},
        {"set", "program", "SearchString", "bytes", "abc"},
        {"set", "program", "SearchString", "bytes", "zz"},
        {"set", "program", "Flags", "float", "1.5"},
        {"set", "program", "FontName", "text", "\xFF"},
        {"--store"},
    };
    for (const auto& args : bad) {
        // A lone --store is run without the fixture's own --store, so it lacks its path argument.
        const ToolRun run = Run(args, /*withStore=*/args.empty() || args[0] != "--store");
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args.back());
        EXPECT_NE(run.err.find("Usage: pelmora-settings"), std::string::npos);
    }
    // Every run failed before writing, so the store file was never created.
    EXPECT_FALSE(std::filesystem::exists(storePath_)) << "nothing was written";

    // --help alone is not an error: the usage goes to stdout and the exit code is 0.
    const ToolRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: pelmora-settings"), std::string::npos);
}

// Known setting names under the program or maker key are checked against what the reader can use,
// with names matched regardless of case. A refusal exits 2, writes nothing and states the allowed
// values. The type must match as well. WindowPlacement must be text of four comma-separated
// numbers, with a width of 320 to 16384 and a height of 240 to 16384.
TEST_F(SettingsToolTest, ValuesTheReaderCannotUseAreRefusedWithWhatIsAllowed) {
    struct Case {
        std::vector<std::string> args;
        const char* allowed;  // part of the message
    };
    const Case refused[] = {
        {{"set", "program", "Lesson", "number", "2"}, "odd number from 1 to 47"},
        {{"set", "program", "lesson", "number", "49"}, "odd number from 1 to 47"},
        {{"set", "program", "BottomSection", "number", "11"}, "1, 12, 13, 14, 23, 34"},
        {{"set", "program", "BottomSection", "number", "-11"}, "1, 12, 13, 14, 23, 34"},
        {{"set", "program", "FontSize", "number", "5000"}, "from 0 to 200"},
        {{"set", "program", "FontSize", "number", "0xFFFFFFFF"}, "from 0 to 200"},
        {{"set", "program", "ChosenFontSize", "number", "201"}, "from 0 to 200"},
        {{"set", "program", "FontAsciiBase", "number", "1487"}, "97, 128, 224, 1488"},
        {{"set", "maker", "SurroundingGutter", "number", "-1"}, "from 0 to 64"},
        {{"set", "software\\pelmora", "SurroundingGutter", "number", "65"}, "from 0 to 64"},
        {{"set", "program", "LastPosition", "number", "65536"}, "from 0 to 65535"},
        {{"set", "program", "Night", "number", "2"}, "0 (day colours) or 1 (night)"},
        {{"set", "program", "FontSize", "text", "12"}, "of type number"},
        {{"set", "program", "Flags", "bytes", "40"}, "of type number"},
        {{"set", "program", "FontName", "number", "1"}, "of type text"},
        {{"set", "program", "SearchString", "text", "abc"}, "of type bytes"},
        {{"set", "program", "WindowPlacement", "text", "10,20,0,640"}, "left,top,width,height"},
        {{"set", "program", "WindowPlacement", "number", "1"}, "of type text"},
        // A window too large to make, or too small to use.
        {{"set", "program", "WindowPlacement", "text", "0,0,32767,32767"},
         "a width of 320 to 16384 and a height of 240 to 16384"},
        {{"set", "program", "WindowPlacement", "text", "0,0,16385,600"}, "to 16384"},
        {{"set", "program", "WindowPlacement", "text", "0,0,800,16385"}, "to 16384"},
        {{"set", "program", "WindowPlacement", "text", "0,0,319,600"}, "a width of 320"},
        {{"set", "program", "WindowPlacement", "text", "0,0,800,239"}, "a height of 240"},
    };
    for (const Case& c : refused) {
        const ToolRun run = Run(c.args);
        // c.args[2] and c.args[4] are the name and the value, which tell the cases apart when one
        // fails.
        EXPECT_EQ(run.exitCode, 2) << c.args[2] << " " << c.args[4];
        EXPECT_NE(run.err.find(c.allowed), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(storePath_)) << "nothing was written";

    // The edges of each range, and names the reader does not read, are stored.
    const std::vector<std::vector<std::string>> accepted = {
        {"set", "program", "Lesson", "number", "47"},
        {"set", "program", "BottomSection", "number", "1"},
        {"set", "program", "FontSize", "number", "200"},
        {"set", "program", "ChosenFontSize", "number", "0"},
        {"set", "program", "FontAsciiBase", "number", "97"},
        {"set", "program", "night", "number", "1"},
        {"set", "maker", "SurroundingGutter", "number", "64"},
        {"set", "program", "Flags", "number", "0xFFFFFFFF"},
        {"set", "program", "SomethingElse", "text", "anything"},
        {"set", "program", "WindowPlacement", "text", "-10,20,480,640"},
        {"set", "program", "WindowPlacement", "text", "0,0,320,240"},
        {"set", "program", "WindowPlacement", "text", "0,0,16384,16384"},
        {"set", "other", "FontSize", "number", "5000"},
    };
    // Each bound of each range is accepted. So are a negative left edge, any 32-bit Flags value,
    // unknown names, and a checked name under a key other than program or maker.
    for (const auto& args : accepted) EXPECT_EQ(Run(args).exitCode, 0) << args[2];
}

// Options are read only up to the command or up to --, so later words, even ones starting with --,
// are arguments of the command. An unknown option before the command exits 2, and so does --
// followed by --help, which is then taken as an unknown command.
TEST_F(SettingsToolTest, OptionsComeBeforeTheCommandAndDoubleDashEndsThem) {
    // After the command, "--help" is the text to store.
    ToolRun run = Run({"set", "program", "FontName", "text", "--help"});
    // set prints nothing on success.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Run({"get", "program", "FontName"}).out, "text\t--help\n");
    // "--" ends the options; what follows is the command even when it looks like an option.
    EXPECT_EQ(Run({"--", "get", "program", "FontName"}).out, "text\t--help\n");
    EXPECT_EQ(Run({"--", "--help"}).exitCode, 2);
    EXPECT_EQ(Run({"--bogus", "list"}).exitCode, 2);
}

// Tab, line feed, carriage return and backslash in text, key paths and value names print as
// backslash-t, backslash-n, backslash-r and a doubled backslash. That way no field can break the
// tab-separated, one-line-per-value output.
TEST_F(SettingsToolTest, ListAndGetEscapeTabsAndLineBreaksInText) {
    ASSERT_EQ(Run({"set", "program", "FontName", "text", "a\tb\nc\\d\re"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "odd\tkey", "two\nlines", "number", "1"}).exitCode, 0);
    EXPECT_EQ(Run({"get", "program", "FontName"}).out, "text\ta\\tb\\nc\\\\d\\re\n");
    const std::string list = Run({"list"}).out;
    EXPECT_NE(
        list.find("Software\\Pelmora\\Kelvane (Orlimet)\tFontName\ttext\ta\\tb\\nc\\\\d\\re\n"),
        std::string::npos)
        << list;
    EXPECT_NE(list.find("odd\\tkey\ttwo\\nlines\tnumber\t1 (0x00000001)\n"), std::string::npos)
        << list;
    // Every value is one line of four fields.
    std::istringstream lines(list);
    std::string line;
    // Three tabs per line means exactly four fields, which holds only if every embedded tab and
    // line break was escaped.
    while (std::getline(lines, line))
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
}

// A file of 2048 bytes that is not a database makes list, get and set all exit 1 with a message
// naming the settings store, rather than the usage exit 2.
TEST_F(SettingsToolTest, AnUnreadableStoreIsReportedWithExitOne) {
    WriteFile(storePath_, std::vector<std::uint8_t>(2048, 0x5A));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"get", "program", "Flags"}, {"set", "program", "Flags", "number", "1"}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_NE(run.err.find("settings store"), std::string::npos) << run.err;
    }
}

}  // namespace
