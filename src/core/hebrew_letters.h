#pragma once
// Unicode code points of the Hebrew letters and marks that the reader, the copy and the book
// compiler name, so that each is written once.

constexpr char16_t kAlef = 0x05D0;
constexpr char16_t kVav = 0x05D5;
constexpr char16_t kShin = 0x05E9;
constexpr char16_t kTav = 0x05EA;  // the last letter

constexpr char16_t kHolam = 0x05B9;
constexpr char16_t kDagesh = 0x05BC;
constexpr char16_t kMaqaf = 0x05BE;
constexpr char16_t kSofPasuq = 0x05C3;
constexpr char16_t kShinDot = 0x05C1;
constexpr char16_t kSinDot = 0x05C2;

// Cantillation, points and other marks of the Hebrew block run from here to kLastHebrewMark
// (with punctuation such as kMaqaf among them).
constexpr char16_t kFirstHebrewMark = 0x0591;
constexpr char16_t kLastHebrewMark = 0x05C7;

// Hebrew punctuation outside that block's marks, which the book stores as ASCII.
constexpr char16_t kGeresh = 0x05F3;
constexpr char16_t kGershayim = 0x05F4;
