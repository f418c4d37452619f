/*
 * Reads, writes and deletes values in the reader's settings store from the command line.
 * RunSettingsTool takes the options that come before the command, checks the command's argument
 * count, and converts KEY and NAME to UTF-16, mapping the two short key names. For set it also
 * parses the value and checks it against the known-value table, all before any store is opened.
 * Only then does it open the store and hand over to one Session method. Numbers are kept as four
 * little-endian bytes and text as little-endian UTF-16 with a terminating zero unit, and the
 * Format helpers read these layouts back into tab-separated lines.
 */
#include "settings_tool.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/utf8.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"
#include "settings/store_path.h"
#include "settings/value_ranges.h"

namespace {

// Goes to standard output for --help and to the error stream, after the problem, on bad usage.
constexpr char kUsage[] =
    R"(Usage: pelmora-settings [--store PATH] [--] COMMAND

Commands:
  list                        every value under every key, with its type and data
  get KEY NAME                one value's type and data
  set KEY NAME number VALUE   32-bit number: decimal (-2147483648 to 4294967295) or 0x hex
  set KEY NAME text VALUE     text, stored as UTF-16 with its terminating 0
  set KEY NAME bytes HEX      bytes as pairs of hex digits, e.g. 41424300 ("" for none)
  delete KEY NAME             remove one value

KEY is "program" (Software\Pelmora\Kelvane (Orlimet)), "maker" (software\Pelmora)
or any other key path, taken literally. Key paths and value names ignore letter case.

Options come before COMMAND; "--" ends them, so that what follows is never an option.
--store PATH  use this file instead of $XDG_CONFIG_HOME/Pelmora/settings.sqlite
--help        show this text

list and get print one value a line, fields separated by tabs. In text, a backslash prints as
\\, a tab as \t, a line break as \n and a carriage return as \r; in key paths and names the
same but for the backslash, which separates the parts of a key path.

A value the reader reads must have its type and a value it can use, e.g.
  program FontSize              number, 0 to 200 (0: the platform's default size)
  program FontAsciiBase         number: 97, 128, 224 or 1488
  program Lesson                number: an odd number from 1 to 47
  program BottomSection         number: 1, 12, 13, 14, 23 or 34
  program FontName              text
  program Night                 number: 0 (day colours, default) or 1 (night, File > Night)

Values only read by the reader:
  maker SurroundingGutter       margin in pixels around the panes, 0 to 64 (default 0)
  program Flags                 option word (default 0xD1140040):
    0x000000C0  scroll bars follow the panes (either bit)
    0x00000800  reverse the display text
    0x00700000  key page: field value 2 or 4 pages half a screen, else a screen less a line
    0x07000000  tap page, coded like the key page
    0x10000000  taps split the pane at its middle row (clear: middle column)
    0x80000000  taps page the pane (clear: a tap only activates it)

Values the reader also writes at exit include:
  program ShowPoints            1: vowel points shown (default), 0: hidden (File > Points)
  program ChosenFontSize        the size chosen in Choose Font, 0 to 200; FontSize is the size
                                in use, which Ctrl+Plus and Ctrl+Minus step and Ctrl+0 resets
  program WindowPlacement       text "left,top,width,height": where the main window opens (its
                                frame's corner) and its inner size; not used when it would lie
                                off every screen, held within the screen and to at least 320 x 240;
                                set accepts sides from 320 x 240 to 16384 x 16384

Example:
  pelmora-settings set maker SurroundingGutter number 4
)";

// An empty problem prints only the usage text, as when no command is given.
int BadUsage(std::ostream& err, std::string_view problem) {
    if (!problem.empty()) err << "pelmora-settings: " << problem << "\n\n";
    err << kUsage;
    return kToolBadUsage;
}

// Folds only ASCII A to Z in text, and lowerCaseWord is compared as it is, so it must already be
// lower case: "PROGRAM" matches "program".
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lowerCaseWord) {
    if (text.size() != lowerCaseWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? text[i] - u'A' + u'a' : text[i];
        if (c != lowerCaseWord[i]) return false;
    }
    return true;
}

// Only the two short names are mapped, in any letter case; every other key passes through
// unchanged.
std::u16string KeyPathFor(const std::u16string& key) {
    if (EqualsIgnoringCase(key, u"program")) return SettingsKey;
    if (EqualsIgnoringCase(key, u"maker")) return MakerKey;
    return key;
}

// An enum value outside the three known ones still prints, as "type N".
std::string TypeName(ValueType type) {
    switch (type) {
        case ValueType::kNumber:
            return "number";
        case ValueType::kText:
            return "text";
        case ValueType::kBytes:
            return "bytes";
    }
    return "type " + std::to_string(static_cast<std::uint32_t>(type));
}

// Two lower-case digits per byte, high nibble first: bytes 0x41 0x0A give "410a", no bytes give
// "".
std::string Hex(const std::vector<std::uint8_t>& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : data) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// With the top bit set the signed reading is added: 0xFFFFFFFF prints "4294967295 (0xFFFFFFFF,
// -1)". The longest such line has 36 characters and fits the buffer.
std::string FormatNumber(std::uint32_t value) {
    char text[48];
    if (value & 0x80000000u) {
        std::snprintf(text, sizeof text, "%u (0x%08X, %d)", value, value,
                      static_cast<std::int32_t>(value));
    } else {
        std::snprintf(text, sizeof text, "%u (0x%08X)", value, value);
    }
    return text;
}

// Tabs and line breaks as escapes, so that every value stays on its own line and in its own
// field; backslashes too where they are data rather than key-path separators.
std::string Escape(const std::string& text, bool escapeBackslash) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\\':
                // Without escaping, a backslash stays single, so "a\b" in a key path still reads
                // as two parts.
                escaped += escapeBackslash ? "\\\\" : "\\";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Key paths and names keep their backslashes as separators; only tabs and line breaks are escaped.
std::string FormatName(const std::u16string& name) {
    return Escape(Utf16ToUtf8(name), false);
}

// Text up to its first 0 unit; an odd last byte is not part of any unit.
std::string FormatText(const std::vector<std::uint8_t>& data) {
    std::u16string units;
    // Each unit is two bytes, low byte first: 41 00 42 00 00 00 gives "AB".
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        units += unit;
    }
    return Escape(Utf16ToUtf8(units), true);
}

std::string FormatData(ValueType type, const std::vector<std::uint8_t>& data) {
    // Only exactly four bytes read as a number; a number value of any other length falls through
    // to hex.
    if (type == ValueType::kNumber && data.size() == 4) {
        // The top byte is widened to 32 unsigned bits before the shift, so a byte of 0x80 or more
        // cannot reach int's sign bit.
        return FormatNumber(data[0] | (data[1] << 8) | (data[2] << 16) |
                            (std::uint32_t{data[3]} << 24));
    }
    if (type == ValueType::kText) return FormatText(data);
    return Hex(data);
}

// Accepts either a leading minus sign with decimal digits, or "0x"/"0X" with at least one hex
// digit; "0x" alone is read as decimal and fails at the x. from_chars into 64 bits rejects further
// signs and trailing characters, so "-0x10" and "--5" fail.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    bool negative = false;
    int base = 10;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Down to -2147483648: that text gives 0x80000000, and "-1" gives 0xFFFFFFFF.
    if (negative) {
        if (value > 0x80000000u) return std::nullopt;
        return static_cast<std::uint32_t>(-static_cast<std::int64_t>(value));
    }
    // Decimal up to 4294967295; values too large even for 64 bits already fail in from_chars.
    if (value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// An odd length fails. Each pair must be two hex digits in either case, since "0g" stops after one
// digit and fails. An empty text gives no bytes, which is how "" stores an empty value.
std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t byte = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        if (error != std::errc() || end != text.data() + i + 2) return std::nullopt;
        bytes.push_back(byte);
    }
    return bytes;
}

// The data to store for a set command, or nothing when VALUE does not suit TYPE.
std::optional<std::pair<ValueType, std::vector<std::uint8_t>>> ParseValue(std::string_view type,
                                                                          std::string_view value) {
    // Stored low byte first: 0x12345678 becomes 78 56 34 12.
    if (type == "number") {
        const std::optional<std::uint32_t> number = ParseNumber(value);
        if (!number) return std::nullopt;
        const std::uint32_t n = *number;
        return std::pair{ValueType::kNumber,
                         std::vector<std::uint8_t>{static_cast<std::uint8_t>(n),
                                                   static_cast<std::uint8_t>(n >> 8),
                                                   static_cast<std::uint8_t>(n >> 16),
                                                   static_cast<std::uint8_t>(n >> 24)}};
    }
    if (type == "text") {
        const std::optional<std::u16string> text = Utf8ToUtf16(value);
        if (!text) return std::nullopt;
        std::vector<std::uint8_t> data;
        // The text plus one zero unit, each unit low byte first: "A" becomes 41 00 00 00, an empty
        // text 00 00.
        for (char16_t unit : *text + u'\0') {
            data.push_back(static_cast<std::uint8_t>(unit));
            data.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return std::pair{ValueType::kText, std::move(data)};
    }
    if (type == "bytes") {
        std::optional<std::vector<std::uint8_t>> bytes = ParseHex(value);
        if (!bytes) return std::nullopt;
        return std::pair{ValueType::kBytes, std::move(*bytes)};
    }
    // A type word other than the three is reported by the caller as an invalid value.
    return std::nullopt;
}

// Why the reader could not use a value it reads, or nothing when it can (or does not read it).
std::optional<std::string> Unusable(const std::u16string& keyPath, const std::u16string& name,
                                    const std::pair<ValueType, std::vector<std::uint8_t>>& value) {
    // Names the known-value table does not list pass unchecked, since the reader does not read
    // them.
    const std::optional<KnownValue> known = FindKnownValue(keyPath, name);
    if (!known) return std::nullopt;
    // A stored kind that is neither number nor text is expected as bytes.
    const ValueType wanted = known->kind == StoredKind::kNumber ? ValueType::kNumber
                             : known->kind == StoredKind::kText ? ValueType::kText
                                                                : ValueType::kBytes;
    const std::string refused = "refused: \"" + Utf16ToUtf8(name) + "\" ";
    if (value.first != wanted) {
        return refused + "is of type " + TypeName(wanted) + " (" + known->allowed + "), not " +
               TypeName(value.first);
    }
    if (wanted == ValueType::kText && known->allowsText != nullptr) {
        std::u16string text;
        const std::vector<std::uint8_t>& d = value.second;
        // Rebuilds the text up to its first zero unit, which is where the reader would stop
        // reading it.
        for (std::size_t i = 0; i + 1 < d.size() && (d[i] | d[i + 1]) != 0; i += 2)
            text += static_cast<char16_t>(d[i] | (d[i + 1] << 8));
        if (known->allowsText(text)) return std::nullopt;
        return refused + "must be " + known->allowed;
    }
    // Bytes values and numbers with no range check pass once their type matches.
    if (wanted != ValueType::kNumber || known->allows == nullptr) return std::nullopt;
    const std::vector<std::uint8_t>& d = value.second;
    // Four bytes are there, since the type matched number and ParseValue always builds four bytes
    // for one.
    const auto n =
        static_cast<std::int32_t>(d[0] | (d[1] << 8) | (d[2] << 16) | (std::uint32_t{d[3]} << 24));
    // A number above INT32_MAX is stored as the negative number of the same bits.
    if (known->allows(n)) return std::nullopt;
    return refused + "must be " + known->allowed;
}

// Binds the opened store to the two output streams. storePath is used only in messages, and each
// method returns the tool's exit code.
struct Session {
    SettingsStore& store;
    std::string storePath;
    std::ostream& out;
    std::ostream& err;

    // Explains a failed get or delete: the store could not be read, or the value is not there.
    int Missing(const std::string& key, const std::string& name) {
        std::vector<StoredValue> values;
        if (!store.ListValues(&values)) {
            err << "pelmora-settings: cannot read the settings store " << storePath << "\n";
        } else {
            err << "pelmora-settings: no value \"" << name << "\" under \"" << key << "\"\n";
        }
        return kToolFailed;
    }

    int List() {
        std::vector<StoredValue> values;
        if (!store.ListValues(&values)) {
            err << "pelmora-settings: cannot read the settings store " << storePath << "\n";
            return kToolFailed;
        }
        for (const StoredValue& value : values) {
            out << FormatName(value.keyPath) << '\t' << FormatName(value.valueName) << '\t'
                << TypeName(value.type) << '\t' << FormatData(value.type, value.data) << '\n';
        }
        return kToolOk;
    }

    // Asks for the size first, reads into a buffer of that size, then trims to the size the read
    // reports.
    int Get(const std::u16string& keyPath, const std::u16string& name) {
        ValueInfo info;
        std::vector<std::uint8_t> data;
        bool found = store.QueryValue(keyPath, name, &info);
        if (found) {
            data.resize(info.size);
            found = store.ReadValue(keyPath, name, data.data(), info.size, &info);
            data.resize(info.size);
        }
        if (!found) return Missing(Utf16ToUtf8(keyPath), Utf16ToUtf8(name));
        out << TypeName(info.type) << '\t' << FormatData(info.type, data) << '\n';
        return kToolOk;
    }

    int Set(const std::u16string& keyPath, const std::u16string& name, ValueType type,
            const std::vector<std::uint8_t>& data) {
        // Returns failure only when the store refuses the write; a refused value was already
        // stopped before the store was opened.
        if (!store.WriteValue(keyPath, name, type, data.data(),
                              static_cast<std::uint32_t>(data.size()))) {
            err << "pelmora-settings: cannot write the settings store " << storePath << "\n";
            return kToolFailed;
        }
        return kToolOk;
    }

    int Delete(const std::u16string& keyPath, const std::u16string& name) {
        // A false result may mean the value is missing or the store could not be read; Missing
        // tells which.
        if (!store.DeleteValue(keyPath, name)) {
            return Missing(Utf16ToUtf8(keyPath), Utf16ToUtf8(name));
        }
        return kToolOk;
    }
};

}  // namespace

// Returns kToolOk, kToolFailed or kToolBadUsage; every usage check comes before the store is
// opened.
int RunSettingsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> storePath;
    // Options stand before the command only: a value such as "--help" after it is data.
    std::size_t first = 0;
    for (; first < args.size(); ++first) {
        const std::string& arg = args[first];
        if (arg == "--") {
            ++first;
            break;
        }
        // The first empty or non-dash argument ends the options; a lone "-" is still taken as an
        // option and rejected.
        if (arg.empty() || arg[0] != '-') break;
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kToolOk;
        }
        if (arg != "--store") return BadUsage(err, "unknown option \"" + arg + "\"");
        if (first + 1 >= args.size() || args[first + 1].empty())
            return BadUsage(err, "--store needs a path");
        storePath = args[++first];
    }
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(first),
                                        args.end());
    // With no command only the usage text is printed, with no problem line.
    if (rest.empty()) return BadUsage(err, "");

    const std::string& command = rest[0];
    const std::size_t argumentCount = rest.size() - 1;
    if (command == "list") {
        if (argumentCount != 0) return BadUsage(err, "list takes no arguments");
    } else if (command == "get" || command == "delete") {
        if (argumentCount != 2) return BadUsage(err, command + " takes KEY and NAME");
    } else if (command == "set") {
        if (argumentCount != 4) return BadUsage(err, "set takes KEY, NAME, TYPE and VALUE");
    } else {
        return BadUsage(err, "unknown command \"" + command + "\"");
    }

    std::u16string keyPath;
    std::u16string name;
    // list has no arguments, so keyPath and name stay empty for it.
    if (argumentCount >= 2) {
        const std::optional<std::u16string> key = Utf8ToUtf16(rest[1]);
        const std::optional<std::u16string> valueName = Utf8ToUtf16(rest[2]);
        if (!key || !valueName) return BadUsage(err, "KEY and NAME must be UTF-8 text");
        keyPath = KeyPathFor(*key);
        name = *valueName;
    }
    std::optional<std::pair<ValueType, std::vector<std::uint8_t>>> value;
    // The value is parsed and checked before the store opens, so a refused set never opens or
    // changes it.
    if (command == "set") {
        value = ParseValue(rest[3], rest[4]);
        if (!value) {
            return BadUsage(err,
                            "\"" + rest[4] + "\" is not a valid value of type \"" + rest[3] + "\"");
        }
        if (const std::optional<std::string> problem = Unusable(keyPath, name, *value)) {
            err << "pelmora-settings: " << *problem << "\n";
            return kToolBadUsage;
        }
    }

    // The --store path if one was given, else the user's default store.
    std::unique_ptr<SettingsStore> store =
        storePath ? OpenSqliteSettingsStore(*storePath) : OpenUserSettingsStore();
    Session session{*store, storePath ? *storePath : SettingsStorePath().string(), out, err};
    if (command == "list") return session.List();
    if (command == "get") return session.Get(keyPath, name);
    if (command == "delete") return session.Delete(keyPath, name);
    // Only set reaches here, and its value was parsed above.
    return session.Set(keyPath, name, value->first, value->second);
}
