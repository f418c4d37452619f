#pragma once
// UTF-8 (files, command lines, terminals) to and from UTF-16 (the program's own text).

#include <optional>
#include <string>
#include <string_view>

// Nothing when the input is not well-formed UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates come out as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

void AppendUtf8(std::string& out, char32_t c);
