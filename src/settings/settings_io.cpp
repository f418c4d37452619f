/*
 * Implements the typed readers and writers on top of whatever store CurrentSettingsStore holds. A
 * reader first queries the value's type and size, then reads into a buffer of that size: an
 * AllocOrQuit buffer, or a 4-byte stack array for stored numbers. Along the way it fills the
 * optional status, so a caller can tell a missing value from an unreadable store or from memory
 * running out. Every writer goes through Write, which also keeps the process-wide tally of tried
 * and failed writes.
 */
#include "settings/settings_io.h"

#include <bit>
#include <cstring>
#include <string>

#include "settings/settings_store.h"

// Text and numbers are stored little-endian, which is how they already lie in memory here; the
// writers hand memory straight to the store so that writing at exit needs no allocation.
static_assert(std::endian::native == std::endian::little);

namespace {

void Report(ReadStatus* status, ReadStatus value) {
    if (status != nullptr) *status = value;
}

// A read that came back empty: the value is missing, or the store could not be read at all.
void ReportNoValue(ReadStatus* status, const SettingsStore& store) {
    Report(status, store.LastReadFailed() ? ReadStatus::kUnreadable : ReadStatus::kMissing);
}

// Reads a value into a new AllocOrQuit buffer of its size plus `padding` zero bytes.
Owned<std::uint8_t> ReadIntoBuffer(std::u16string_view keyPath, std::u16string_view valueName,
                                   std::uint32_t padding, ValueInfo* info, ReadStatus* status) {
    // Set before any early return, so a call that finds no store reports kMissing rather than
    // leaving the caller's earlier status.
    Report(status, ReadStatus::kMissing);
    SettingsStore* store = CurrentSettingsStore();
    if (store == nullptr) return nullptr;
    if (!store->QueryValue(keyPath, valueName, info)) {
        ReportNoValue(status, *store);
        return nullptr;
    }
    // The padding bytes come after the data, so a text read always ends in zeros even when the
    // stored bytes carry no terminator.
    Owned<std::uint8_t> buffer = AllocOrQuit(std::size_t{info->size} + padding);
    if (!buffer) {
        Report(status, ReadStatus::kOutOfMemory);
        return nullptr;
    }
    // The second read asks for exactly the queried size; a value that grew in between makes
    // ReadValue refuse, and the read then counts as missing or unreadable, never as a truncated
    // value.
    const std::uint32_t capacity = info->size;
    if (!store->ReadValue(keyPath, valueName, buffer.get(), capacity, info)) {
        ReportNoValue(status, *store);
        return nullptr;
    }
    // Example for ReadSettingText: 5 stored bytes get an 8-byte buffer with bytes 5 to 7 zeroed,
    // so unit 2 is byte 4 with a zero high byte and unit 3 is a terminating 0.
    std::memset(buffer.get() + info->size, 0, padding);
    Report(status, ReadStatus::kRead);
    return buffer;
}

std::uint32_t ParseTextNumber(const std::uint8_t* data, std::uint32_t size) {
    std::uint32_t result = 0;
    // Each pair of bytes is one little-endian UTF-16 unit, and an odd trailing byte is not read.
    // Example: the units '4' and '2' give 4, then 42.
    for (std::uint32_t i = 0; i + 1 < size; i += 2) {
        const std::uint32_t unit = data[i] | (data[i + 1] << 8);
        if (unit == 0) break;
        result = result * 10u + (unit - 0x30u);
    }
    return result;
}

// Counts every call to Write since start-up, including calls made with no store;
// SettingsWriteTally hands out a copy.
WriteTally tally;

int Write(std::u16string_view valueName, ValueType type, const void* data, std::size_t size) {
    ++tally.attempted;
    SettingsStore* store = CurrentSettingsStore();
    // The size check runs before the cast, so an oversized write fails instead of storing a
    // shortened byte count.
    const bool written =
        store != nullptr && size <= UINT32_MAX &&
        store->WriteValue(SettingsKey, valueName, type, static_cast<const std::uint8_t*>(data),
                          static_cast<std::uint32_t>(size));
    if (!written) ++tally.failed;
    return written ? 1 : 0;
}

}  // namespace

std::int32_t ReadNumber(std::u16string_view keyPath, std::u16string_view valueName,
                        std::int32_t defaultValue, ReadStatus* status) {
    Report(status, ReadStatus::kMissing);
    SettingsStore* store = CurrentSettingsStore();
    ValueInfo info;
    // Without a store the status stays kMissing, not kUnreadable.
    if (store == nullptr) return defaultValue;
    if (!store->QueryValue(keyPath, valueName, &info)) {
        ReportNoValue(status, *store);
        return defaultValue;
    }

    if (info.type == ValueType::kNumber) {
        // Shorter data reads zero-extended; longer data does not fit and reads as missing.
        std::uint8_t bytes[4] = {};
        if (!store->ReadValue(keyPath, valueName, bytes, sizeof bytes, &info)) {
            ReportNoValue(status, *store);
            return defaultValue;
        }
        Report(status, ReadStatus::kRead);
        // Little-endian assembly; the top byte is widened to 32 bits before its shift so that it
        // never lands in an int's sign bit. Example: the two stored bytes 0x34 and 0x12 read as
        // 0x1234.
        return static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                         (std::uint32_t{bytes[3]} << 24));
    }

    // Any other stored type is read whole and parsed as digits. ReadIntoBuffer sets the status,
    // and a failed read returns the default.
    Owned<std::uint8_t> text = ReadIntoBuffer(keyPath, valueName, 0, &info, status);
    if (!text) return defaultValue;
    return static_cast<std::int32_t>(ParseTextNumber(text.get(), info.size));
}

std::int32_t ReadSettingNumber(std::u16string_view valueName, std::int32_t defaultValue,
                               ReadStatus* status) {
    return ReadNumber(SettingsKey, valueName, defaultValue, status);
}

Owned<char16_t> ReadSettingText(std::u16string_view valueName, ReadStatus* status) {
    // Up to three zero bytes: one to complete an odd last unit, two for the terminating unit.
    ValueInfo info;
    Owned<std::uint8_t> buffer = ReadIntoBuffer(SettingsKey, valueName, 3, &info, status);
    // The padded byte buffer is handed over as units; it always holds a 0 unit after the data, or
    // is empty when the read failed.
    return Owned<char16_t>(reinterpret_cast<char16_t*>(buffer.release()));
}

Owned<std::uint8_t> ReadSettingBytes(std::u16string_view valueName, std::uint32_t* size,
                                     ReadStatus* status) {
    ValueInfo info;
    Owned<std::uint8_t> buffer = ReadIntoBuffer(SettingsKey, valueName, 0, &info, status);
    if (buffer && size != nullptr) *size = info.size;
    return buffer;
}

Owned<std::uint8_t> ReadSettingBlob(std::u16string_view valueName, Owned<std::uint8_t> fallback,
                                    std::uint32_t* size, ReadStatus* status) {
    ValueInfo info;
    Owned<std::uint8_t> buffer = ReadIntoBuffer(SettingsKey, valueName, 0, &info, status);
    if (!buffer) return fallback;
    if (size != nullptr) *size = info.size;
    return buffer;
}

void ReadSettingString8(std::u16string_view valueName, std::uint8_t* buffer, std::size_t capacity,
                        ReadStatus* status) {
    std::uint32_t size = 0;
    Owned<std::uint8_t> stored = ReadSettingBytes(valueName, &size, status);
    // A first byte of 0 is an empty string and, like a missing value, leaves buffer as it was; a
    // capacity of 0 leaves no room even for the NUL.
    if (!stored || size == 0 || stored[0] == 0 || capacity == 0) return;
    std::size_t length = 0;
    // Example: a capacity of 34 and 40 stored bytes without a NUL copy 33 bytes and put the NUL at
    // index 33.
    while (length < size && length < capacity - 1 && stored[length] != 0) {
        buffer[length] = stored[length];
        ++length;
    }
    buffer[length] = 0;
}

WriteTally SettingsWriteTally() {
    return tally;
}

bool SettingStored(std::u16string_view valueName) {
    SettingsStore* store = CurrentSettingsStore();
    if (store == nullptr) return true;
    ValueInfo info;
    // A failed query that the store blames on itself, not on a missing value, also counts as
    // stored.
    return store->QueryValue(SettingsKey, valueName, &info) || store->LastReadFailed();
}

int WriteSettingNumber(std::u16string_view valueName, std::uint32_t value) {
    // The explicit byte order matches the little-endian layout that ReadNumber assembles.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return Write(valueName, ValueType::kNumber, bytes, sizeof bytes);
}

int WriteSettingText(std::u16string_view valueName, const char16_t* text) {
    const std::size_t units = std::char_traits<char16_t>::length(text) + 1;
    return Write(valueName, ValueType::kText, text, units * sizeof(char16_t));
}

int WriteSettingString8(std::u16string_view valueName, const std::uint8_t* text) {
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
    return Write(valueName, ValueType::kBytes, text, length + 1);
}

int WriteSettingBlob(std::u16string_view valueName, const std::uint8_t* bytes,
                     std::uint32_t count) {
    return Write(valueName, ValueType::kBytes, bytes, count);
}
