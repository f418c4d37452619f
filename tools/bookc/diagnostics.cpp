/*
 * Collects compile errors, formats them as file:line:column text, and describes a character for
 * error messages.
 */
#include "diagnostics.h"

#include <cstdio>

#include "core/utf8.h"

void Report(Diagnostics& diagnostics, const SourcePlace& place, std::string message) {
    diagnostics.push_back({place, std::move(message)});
}

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
    std::string text = diagnostic.place.file;
    // A zero line or column is left out, so "a.txt:3: message" appears when the column is unknown.
    if (diagnostic.place.line > 0) text += ":" + std::to_string(diagnostic.place.line);
    if (diagnostic.place.column > 0) text += ":" + std::to_string(diagnostic.place.column);
    return text + ": " + diagnostic.message;
}

std::string ToUtf8(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

std::string DescribeCodePoint(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    // C0 and C1 controls are shown by number only, so that no raw control character lands in the
    // message.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (control) return code;
    return std::string(code) + " '" + ToUtf8(c) + "'";
}
