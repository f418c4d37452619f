#pragma once
// The display characters of the book's 8-bit codes 16 to 123 in each character layout. Codes
// outside that range always show their own value. Layout 1488 gives UTF-16 units; layouts 128,
// 224 and 97 give 8-bit font positions (224 and 97 share one table).

#include <cstdint>

constexpr int kFirstMappedCode = 16;
constexpr int kLastMappedCode = 123;
constexpr int kMappedCodeCount = kLastMappedCode - kFirstMappedCode + 1;

constexpr int kLayoutUnicode = 1488;
constexpr int kLayout128Base = 128;
constexpr int kLayout224Base = 224;
constexpr int kLayoutNeverReversed = 97;

struct UnicodePair {
    char16_t first;
    char16_t second;  // 0 when the code gives one unit
};

struct BytePair {
    std::uint8_t first;
    std::uint8_t second;  // 0 when the code gives one byte
};

extern const UnicodePair kLayout1488[kMappedCodeCount];
extern const BytePair kLayout128[kMappedCodeCount];
extern const std::uint8_t kLayout224[kMappedCodeCount];  // 0: the code shows nothing

// Classes of codes, as layout and search need them.
constexpr bool IsPointCode(std::uint8_t c) {
    return c >= 21 && c <= 31;
}
constexpr bool IsMappedCode(std::uint8_t c) {
    return c >= kFirstMappedCode && c <= kLastMappedCode;
}
