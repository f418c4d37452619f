#pragma once
// The update check: the address of the update server's upgrade page, with the product and the
// version in its query, handed to the browser. The page tells the user whether a newer version
// exists; the reader reads no answer and keeps nothing.

#include <cstddef>
#include <functional>
#include <string>

inline constexpr char16_t kProductId[] = u"Pelmora/Kelvane (Orlimet)";
inline constexpr char16_t kVersionText[] = u"1.83f";

// The update address is assembled in a buffer of this many UTF-16 units, terminator included.
inline constexpr std::size_t kUpdateAddressUnits = 200;

// Asks the desktop to open an address; whether that worked is not reported.
using OpenInShellFunction = std::function<void(const char16_t* address)>;

// The product id for a query: digits, ASCII letters, '.' and '/' stay, a space becomes '+', and
// every other unit becomes '%' and its value in upper-case hexadecimal, at least two digits.
std::u16string EncodeProductId(std::u16string_view id);

// Writes the update address, NUL-terminated, into buffer. False when it does not fit, and then
// the buffer holds an empty text: a cut address would ask for another page.
bool BuildUpdateAddress(char16_t (&buffer)[kUpdateAddressUnits]);

// Builds the update address and opens it.
void CheckForUpdates(const OpenInShellFunction& openInShell);

// Opens the maker's site.
void OpenMakerSite(const OpenInShellFunction& openInShell);
