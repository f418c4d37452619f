#pragma once
// The per-user settings store: named, typed values under key paths. Key paths and value names
// compare case-insensitively. The readers and writers of settings_io.h work on the current store,
// which the program installs at start-up and tests replace with their own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Stored value types, with the numeric codes the handheld's store used, so a stored type that is
// none of these still round-trips unchanged.
enum class ValueType : std::uint32_t {
    kText = 1,    // UTF-16LE units and a terminating 0 unit
    kBytes = 3,   // raw bytes
    kNumber = 4,  // 32-bit number, 4 bytes little-endian
};

struct ValueInfo {
    ValueType type = ValueType::kBytes;
    std::uint32_t size = 0;  // bytes of data
};

// One value as listed by ListValues.
struct StoredValue {
    std::u16string keyPath;
    std::u16string valueName;
    ValueType type = ValueType::kBytes;
    std::vector<std::uint8_t> data;
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // The type and size of a value. False when the value is missing or the store cannot be read.
    virtual bool QueryValue(std::u16string_view keyPath, std::u16string_view valueName,
                            ValueInfo* info) = 0;
    // Copies a value's data into buffer and reports its type and size. False when the value is
    // missing, the store cannot be read, or the data is larger than capacity.
    virtual bool ReadValue(std::u16string_view keyPath, std::u16string_view valueName,
                           std::uint8_t* buffer, std::uint32_t capacity, ValueInfo* info) = 0;
    // True when the last QueryValue or ReadValue failed because the store could not be read
    // (locked, damaged) rather than because the value is not there.
    virtual bool LastReadFailed() const { return false; }
    // Creates or replaces a value. False when the store cannot be written.
    virtual bool WriteValue(std::u16string_view keyPath, std::u16string_view valueName,
                            ValueType type, const std::uint8_t* data, std::uint32_t size) = 0;
    // False when there was no such value or the store cannot be written.
    virtual bool DeleteValue(std::u16string_view keyPath, std::u16string_view valueName) = 0;
    // Every value, ordered by key path and value name. A store that does not exist yet is empty;
    // false when the store cannot be read.
    virtual bool ListValues(std::vector<StoredValue>* values) = 0;

    // Why the last operation that failed did, in plain words (the file locked by another
    // program, read-only, damaged, the disk full); empty when nothing has failed.
    virtual std::string FailureReason() const { return {}; }
    // How long the operations from now on wait for another process's lock before they fail.
    virtual void SetLockWait(int /*milliseconds*/) {}

    // Writes between Begin and Commit become visible together or not at all. If the transaction
    // cannot begin, the writes made before Commit or Rollback fail rather than land one by one.
    virtual bool BeginTransaction() = 0;
    virtual bool CommitTransaction() = 0;
    virtual bool RollbackTransaction() = 0;
};

// The store the readers and writers use. Without one, every read finds nothing and every write
// fails. Returns the store it replaces.
std::unique_ptr<SettingsStore> SetCurrentSettingsStore(std::unique_ptr<SettingsStore> store);
SettingsStore* CurrentSettingsStore();

// Why the current store's last failed operation failed, in plain words; never empty.
std::string SettingsFailureReason();

// Brackets a run of writes on the current store. 1 on success, 0 on failure.
int BeginSettingsTransaction();
int CommitSettingsTransaction();
int RollbackSettingsTransaction();
