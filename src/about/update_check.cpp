/*
 * Builds the update page's address in a fixed buffer: server, path, the percent-encoded product
 * id, then the version. Every piece goes through Append, and the chain stops at the first piece
 * that does not fit, leaving an empty buffer. The finished address, or the maker's, is handed to
 * the caller's open function.
 */
#include "about/update_check.h"

#include <algorithm>
#include <cstdio>

#include "about/addresses.h"

namespace {

bool KeepsItself(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'.' || c == u'/';
}

// Appends text to the buffer at *used; false when it and a terminator do not fit.
bool Append(char16_t (&buffer)[kUpdateAddressUnits], std::size_t* used, std::u16string_view text) {
    // The extra one keeps room for the terminator. With 190 units used, a 9-unit piece still fits
    // and ends at index 199, while a 10-unit piece is refused.
    if (*used + text.size() + 1 > kUpdateAddressUnits) return false;
    std::copy(text.begin(), text.end(), buffer + *used);
    *used += text.size();
    buffer[*used] = 0;
    return true;
}

}  // namespace

std::u16string EncodeProductId(std::u16string_view id) {
    std::u16string encoded;
    for (const char16_t c : id) {
        if (KeepsItself(c)) {
            encoded += c;
        } else if (c == u' ') {
            encoded += u'+';
        } else {
            char hex[8];
            // "%.2X" pads to at least two digits: '(' gives "%28", and a unit such as 0x4E2D gives
            // "%4E2D". Eight chars hold '%', the at most four digits of a 16-bit unit, and the
            // NUL.
            std::snprintf(hex, sizeof hex, "%%%.2X", static_cast<unsigned>(c));
            for (const char* p = hex; *p; ++p) encoded += static_cast<char16_t>(*p);
        }
    }
    return encoded;
}

bool BuildUpdateAddress(char16_t (&buffer)[kUpdateAddressUnits]) {
    std::size_t used = 0;
    buffer[0] = 0;
    const bool fits = Append(buffer, &used, kUpdateServer) &&
                      Append(buffer, &used, u"/cgi-bin/upgrade?p=mips/") &&
                      Append(buffer, &used, EncodeProductId(kProductId)) &&
                      Append(buffer, &used, u"&v=") && Append(buffer, &used, kVersionText);
    if (!fits) buffer[0] = 0;
    return fits;
}

void CheckForUpdates(const OpenInShellFunction& openInShell) {
    char16_t buffer[kUpdateAddressUnits];
    // Nothing is opened when the address did not fit or no open function was given.
    if (BuildUpdateAddress(buffer) && openInShell) openInShell(buffer);
}

void OpenMakerSite(const OpenInShellFunction& openInShell) {
    if (openInShell) openInShell(kMakerAddress);
}
