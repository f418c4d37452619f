#include "store_writer.h"

#include "settings/settings_io.h"
#include "settings/sqlite_store.h"

bool WriteStoredNumber(const QString& store, const char16_t* name, std::uint32_t value) {
    const auto direct = OpenSqliteSettingsStore(store.toStdString());
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return direct->WriteValue(SettingsKey, name, ValueType::kNumber, bytes, 4);
}
