/*
 * Opens the SQLite settings store at the given path and writes one value under SettingsKey,
 * returning whether the write succeeded. A number becomes four bytes and a text its UTF-16 units,
 * each stored low byte first.
 */
#include "store_writer.h"

#include <string>
#include <vector>

#include "settings/settings_io.h"
#include "settings/sqlite_store.h"

bool WriteStoredNumber(const QString& store, const char16_t* name, std::uint32_t value) {
    const auto direct = OpenSqliteSettingsStore(store.toStdString());
    // Least significant byte first: 0x01020304 is stored as 04 03 02 01.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return direct->WriteValue(SettingsKey, name, ValueType::kNumber, bytes, 4);
}

bool WriteStoredText(const QString& store, const char16_t* name, std::u16string_view text) {
    const auto direct = OpenSqliteSettingsStore(store.toStdString());
    std::vector<std::uint8_t> bytes;
    // The appended u'\0' ends the stored text with a zero unit, so "ab" is stored as 6 bytes.
    for (const char16_t unit : std::u16string(text) + u'\0') {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return direct->WriteValue(SettingsKey, name, ValueType::kText, bytes.data(),
                              static_cast<std::uint32_t>(bytes.size()));
}
