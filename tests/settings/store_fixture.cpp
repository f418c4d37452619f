/*
 * Gives settings tests a throwaway folder, encoders for stored value bytes, raw file helpers and a
 * gtest fixture that installs a SQLite-backed store in its folder as the current store. Put and
 * Get go straight through that store under SettingsKey to seed and inspect values.
 */
#include "store_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/memory.h"
#include "settings/settings_io.h"
#include "settings/sqlite_store.h"

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, hence the writable string buffer rather than
    // a path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // stays behind.
    std::filesystem::remove_all(path_, error);
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Each UTF-16 unit goes low byte first, so u"A" with the terminator becomes 0x41, 0x00, 0x00,
// 0x00.
std::vector<std::uint8_t> TextBytes(std::u16string_view text, bool terminated) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Little-endian: 0x01020304 becomes 0x04, 0x03, 0x02, 0x01.
std::vector<std::uint8_t> NumberBytes(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void StoreTest::SetUp() {
    InjectAllocationFailure(0);
    SetOutOfMemoryHandler([this] { ++outOfMemoryCalls_; });
    storePath_ = folder_.path() / "settings.sqlite";
    UseStoreAt(storePath_);
}

void StoreTest::TearDown() {
    InjectAllocationFailure(0);
    SetOutOfMemoryHandler(nullptr);
    // TearDown runs before folder_ is destroyed, so the store is released before its file is
    // deleted.
    SetCurrentSettingsStore(nullptr);
}

SettingsStore& StoreTest::UseStoreAt(const std::filesystem::path& path) {
    std::unique_ptr<SettingsStore> store = OpenSqliteSettingsStore(path, 0);
    // The raw pointer is taken before ownership moves to the current-store slot; it stays valid
    // only while that store is current.
    store_ = store.get();
    SetCurrentSettingsStore(std::move(store));
    return *store_;
}

void StoreTest::Put(std::u16string_view name, ValueType type,
                    const std::vector<std::uint8_t>& data) {
    // A failing ASSERT_TRUE here returns from Put only, not from the calling test, though the
    // failure is still recorded.
    ASSERT_TRUE(store_->WriteValue(SettingsKey, name, type, data.data(),
                                   static_cast<std::uint32_t>(data.size())));
}

bool StoreTest::Get(std::u16string_view name, ValueType* type, std::vector<std::uint8_t>* data) {
    ValueInfo info;
    // Asks for the size first, then reads into a buffer of exactly that size; on either failure
    // *type is left unchanged.
    if (!store_->QueryValue(SettingsKey, name, &info)) return false;
    data->resize(info.size);
    if (!store_->ReadValue(SettingsKey, name, data->data(), info.size, &info)) return false;
    *type = info.type;
    return true;
}
