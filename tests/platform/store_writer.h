#pragma once
// Writing a number straight into a settings store file, as a user editing the store by other
// means than the settings tool could.

#include <QString>
#include <cstdint>

bool WriteStoredNumber(const QString& store, const char16_t* name, std::uint32_t value);
