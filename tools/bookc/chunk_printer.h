#pragma once
// Chunk texts printed for a person: each record on a line with its style and indent in hex, the
// text turned back into reading-order Unicode (UTF-8).

#include <cstdint>
#include <span>
#include <string>

// One line per record: "SS II  text", or "SS II  rule" for a rule record.
std::string PrintArticleText(std::span<const std::uint8_t> text);

// One line per entry: "IIII FF L  title" (id and flags in hex, level in decimal).
std::string PrintIndexText(std::span<const std::uint8_t> text);

// Codes back to Unicode in reading order, each letter with its marks in canonical (NFD) order.
// With `displayOrder` the codes are taken as stored by a right-to-left record and the bidi
// algorithm is run backwards to recover the reading order.
std::string CodesToText(std::span<const std::uint8_t> codes, bool displayOrder);
