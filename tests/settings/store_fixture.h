#pragma once
// A temporary folder with a settings store in it, installed as the current store for the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings_store.h"

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> Bytes(std::string_view text);
std::vector<std::uint8_t> TextBytes(std::u16string_view text, bool terminated = true);
std::vector<std::uint8_t> NumberBytes(std::uint32_t value);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the current store with one on `path`; busy locks fail at once.
    SettingsStore& UseStoreAt(const std::filesystem::path& path);

    // Stores a value under the program's key directly, bypassing the writers under test.
    void Put(std::u16string_view name, ValueType type, const std::vector<std::uint8_t>& data);
    void PutText(std::u16string_view name, std::u16string_view text) {
        Put(name, ValueType::kText, TextBytes(text));
    }
    void PutNumber(std::u16string_view name, std::uint32_t value) {
        Put(name, ValueType::kNumber, NumberBytes(value));
    }
    // The raw value under the program's key, or nothing.
    bool Get(std::u16string_view name, ValueType* type, std::vector<std::uint8_t>* data);

    TempFolder folder_;
    std::filesystem::path storePath_;
    SettingsStore* store_ = nullptr;
    int outOfMemoryCalls_ = 0;
};
