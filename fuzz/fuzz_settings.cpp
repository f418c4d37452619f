#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "settings/load_settings.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/value_ranges.h"

namespace {

// A store in memory whose values the input supplies; names compare exactly, as the readers here
// ask with the names they were written with.
class MemoryStore : public SettingsStore {
  public:
    struct Value {
        ValueType type;
        std::vector<std::uint8_t> data;
    };
    std::map<std::u16string, Value> values;

    bool QueryValue(std::u16string_view, std::u16string_view name, ValueInfo* info) override {
        const auto it = values.find(std::u16string(name));
        if (it == values.end()) return false;
        *info = {it->second.type, static_cast<std::uint32_t>(it->second.data.size())};
        return true;
    }
    bool ReadValue(std::u16string_view key, std::u16string_view name, std::uint8_t* buffer,
                   std::uint32_t capacity, ValueInfo* info) override {
        if (!QueryValue(key, name, info)) return false;
        const std::vector<std::uint8_t>& data = values.find(std::u16string(name))->second.data;
        // A number is read into 4 bytes; shorter data reads zero-extended.
        if (data.size() > capacity) return false;
        if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
        return true;
    }
    bool WriteValue(std::u16string_view, std::u16string_view, ValueType, const std::uint8_t*,
                    std::uint32_t) override {
        return false;
    }
    bool DeleteValue(std::u16string_view, std::u16string_view) override { return false; }
    bool ListValues(std::vector<StoredValue>*) override { return false; }
    bool BeginTransaction() override { return false; }
    bool CommitTransaction() override { return false; }
    bool RollbackTransaction() override { return false; }
};

constexpr const char16_t* kNames[] = {
    kFontNameValue,         kSearchStringValue,  kFontSizeValue,
    kFontAsciiBaseValue,    kLastPositionValue,  kFlagsValue,
    kLessonValue,           kBottomSectionValue, kBottomSectionLastPositionValue,
    kSurroundingGutterValue};

std::size_t StoredSize(const MemoryStore& store, const char16_t* name) {
    const auto it = store.values.find(name);
    return it == store.values.end() ? 0 : it->second.data.size();
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

// Input: for each value in turn, a type byte (its low 2 bits: missing, text, bytes, number; the
// rest of the byte, for a number, may ask for a stored type that is none of these), a length byte,
// and that many data bytes, as far as the input goes.
int FuzzSettingsReaders(const std::uint8_t* data, std::size_t size) {
    auto store = std::make_unique<MemoryStore>();
    std::size_t at = 0;
    for (const char16_t* name : kNames) {
        if (at + 2 > size) break;
        const std::uint8_t kind = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        at += 2;
        const std::vector<std::uint8_t> bytes(data + at, data + at + length);
        at += length;
        static constexpr ValueType kTypes[] = {ValueType::kText, ValueType::kText,
                                               ValueType::kBytes, ValueType::kNumber};
        if ((kind & 3) == 0) continue;
        ValueType type = kTypes[kind & 3];
        if ((kind & 0x80) != 0) type = static_cast<ValueType>(kind);  // an unknown stored type
        store->values[name] = {type, bytes};
    }
    MemoryStore* memory = store.get();
    SetCurrentSettingsStore(std::move(store));

    // Each reader on each value, whatever its stored type.
    for (const char16_t* name : kNames) {
        ReadStatus status = ReadStatus::kRead;
        ReadSettingNumber(name, 7, &status);
        Owned<char16_t> text = ReadSettingText(name, &status);
        if (text) {
            const std::size_t bytes = StoredSize(*memory, name);
            // Terminated within the data and its padding.
            Check(std::char_traits<char16_t>::length(text.get()) <= (bytes + 1) / 2);
        }
        std::uint32_t byteCount = 0xFFFFFFFF;
        Owned<std::uint8_t> bytes = ReadSettingBytes(name, &byteCount, &status);
        Check(!bytes || byteCount == StoredSize(*memory, name));
        std::uint8_t search[kSearchStringCapacity + 1];
        std::memset(search, 0xAA, sizeof search);
        ReadSettingString8(name, search, kSearchStringCapacity, &status);
        Check(search[kSearchStringCapacity] == 0xAA);  // nothing written past the capacity
        Check(search[0] == 0xAA || std::memchr(search, 0, kSearchStringCapacity) != nullptr);
        Owned<std::uint8_t> fallback = TryAllocateArray<std::uint8_t>(1);
        std::uint8_t* const fallbackAddress = fallback.get();
        Owned<std::uint8_t> blob = ReadSettingBlob(name, std::move(fallback), nullptr, &status);
        Check(blob.get() == fallbackAddress || memory->values.count(name) != 0);
    }

    // The whole start-up load and its corrections.
    PersistedValues values;
    Check(LoadSettings(values) == 0);
    Check(values.LoadedValues != 0);
    Check(values.PaneSettings.faceName[kFaceNameUnits - 1] == 0);
    Check(std::memchr(values.SearchString, 0, kSearchStringCapacity) != nullptr);
    CorrectStoredValues(values);
    Check(values.Lesson == 0 ||
          (values.Lesson >= 1 && values.Lesson <= kLastArticleLesson && values.Lesson % 2 == 1));
    Check(IsBottomSectionCode(values.BottomSection));
    Check(values.PaneSettings.fontSize >= 0 && values.PaneSettings.fontSize <= kLargestFontSize);
    Check(IsCharacterLayout(values.PaneSettings.FontAsciiBase));
    const std::int32_t gutter =
        UsableSurroundingGutter(ReadNumber(MakerKey, kSurroundingGutterValue, 0));
    Check(gutter >= 0 && gutter <= kLargestSurroundingGutter);

    SetCurrentSettingsStore(nullptr);
    return 0;
}
