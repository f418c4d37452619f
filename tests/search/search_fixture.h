#pragma once
// Hand-built chunk texts for the search tests. Codes are written as they are stored: a
// right-to-left record holds its codes in display order, so a word read right to left is written
// here left to right in reverse ("cba" is read a, b, c). 'a' to '{' are the letter codes 97 to
// 123; points and letter forms are written as escapes.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kHiriq[] = "\x15";   // point 21
inline constexpr char kQamats[] = "\x16";  // point 22
inline constexpr std::uint8_t kBetDagesh = 69;
inline constexpr std::uint8_t kPlainPara = 0xB1;

// One record: style, indent, the codes and the ending 0.
inline std::string Rec(const std::string& codes, std::uint8_t style = kPlainPara,
                       std::uint8_t indent = 0) {
    std::string out;
    out += char(style);
    out += char(indent);
    out += codes;
    out += '\0';
    return out;
}

// A chunk text: the records and the 0 style byte that ends them.
inline std::vector<std::uint8_t> Chunk(const std::vector<std::string>& records) {
    std::vector<std::uint8_t> out;
    for (const std::string& r : records) out.insert(out.end(), r.begin(), r.end());
    out.push_back(0);
    return out;
}

inline std::vector<std::uint8_t> Pattern(const std::string& codes) {
    std::vector<std::uint8_t> out(codes.begin(), codes.end());
    out.push_back(0);
    return out;
}
