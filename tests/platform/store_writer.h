#pragma once
// Writing a number or a text straight into a settings store file, as a user editing the store by
// other means than the settings tool could.

#include <QString>
#include <cstdint>
#include <string_view>

bool WriteStoredNumber(const QString& store, const char16_t* name, std::uint32_t value);
bool WriteStoredText(const QString& store, const char16_t* name, std::u16string_view text);
