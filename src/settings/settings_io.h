#pragma once
// Reading and writing single values in the current settings store (settings_store.h).
//
// A reader that finds no store, no value, or data it cannot read returns its result for a missing
// value: the default (numbers), nothing (text and bytes) or an untouched buffer (8-bit strings).
// Working buffers come from AllocOrQuit; when it returns nothing the reader returns that same
// result, and the optional status tells the caller that memory ran out, so it can stop.
// Writers return 1 on success and 0 on failure.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/memory.h"

// The program's own key, and its maker's key, which holds only "SurroundingGutter".
inline constexpr char16_t SettingsKey[] = u"Software\\Pelmora\\Kelvane (Orlimet)";
inline constexpr char16_t MakerKey[] = u"software\\Pelmora";

enum class ReadStatus {
    kRead,         // the stored value was read
    kMissing,      // missing: the missing-value result was returned
    kUnreadable,   // the store could not be read (locked, damaged): the missing-value result
    kOutOfMemory,  // AllocOrQuit returned nothing; the out-of-memory handler has run
};

// A number stored as REG_DWORD is returned as is. Any other stored type is taken as UTF-16
// digits: each unit up to the first 0 adds (unit - '0') to ten times the result, wrapping in
// 32 bits, and no unit is rejected, so "1a" reads as 59 and an empty text as 0.
std::int32_t ReadNumber(std::u16string_view keyPath, std::u16string_view valueName,
                        std::int32_t defaultValue, ReadStatus* status = nullptr);
std::int32_t ReadSettingNumber(std::u16string_view valueName, std::int32_t defaultValue,
                               ReadStatus* status = nullptr);

// The value's data whatever its stored type, as UTF-16 units followed by a 0 unit even when the
// stored data has none.
Owned<char16_t> ReadSettingText(std::u16string_view valueName, ReadStatus* status = nullptr);

// A buffer of exactly the value's size, its byte count stored through size when given.
Owned<std::uint8_t> ReadSettingBytes(std::u16string_view valueName, std::uint32_t* size = nullptr,
                                     ReadStatus* status = nullptr);

// Like ReadSettingBytes, but a missing value gives back fallback itself and leaves size untouched.
// A fallback that is not given back is freed.
Owned<std::uint8_t> ReadSettingBlob(std::u16string_view valueName, Owned<std::uint8_t> fallback,
                                    std::uint32_t* size = nullptr, ReadStatus* status = nullptr);

// Fills buffer with the stored 8-bit string: at most capacity - 1 bytes, stopping at the first
// NUL or the end of the stored bytes, then a NUL. A missing or empty stored string leaves buffer
// untouched.
void ReadSettingString8(std::u16string_view valueName, std::uint8_t* buffer, std::size_t capacity,
                        ReadStatus* status = nullptr);

// True when the program's key holds the value, and also when the store cannot tell (locked,
// damaged): a caller that writes only where nothing is stored then leaves the store alone.
bool SettingStored(std::u16string_view valueName);

// The writes tried and the writes that failed since the program started: a caller compares the
// tallies before and after its writes to learn whether all of them landed.
struct WriteTally {
    int attempted = 0;
    int failed = 0;
};
WriteTally SettingsWriteTally();

int WriteSettingNumber(std::u16string_view valueName, std::uint32_t value);
// Stores the units and their terminating 0: (length + 1) * 2 bytes.
int WriteSettingText(std::u16string_view valueName, const char16_t* text);
// Stores the bytes and their NUL: length + 1 bytes.
int WriteSettingString8(std::u16string_view valueName, const std::uint8_t* text);
int WriteSettingBlob(std::u16string_view valueName, const std::uint8_t* bytes, std::uint32_t count);
