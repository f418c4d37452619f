/*
 * Keeps the settings in one SQLite file, as rows of key path, value name, type code and data blob,
 * behind the SettingsStore interface. Open opens the connection lazily, on the first call that
 * needs it: a read of a file that does not exist reports the value as missing without creating the
 * file, while the first write creates both the file and its table. Reads go through SelectValue,
 * which decides whether a failure means a missing value or an unreadable store and sets the flag
 * that LastReadFailed returns. Failures are put into plain words by DescribeFailure and kept for
 * FailureReason. A transaction state shared by WriteValue and the transaction methods makes writes
 * after a failed or undone BEGIN fail.
 */
#include "settings/sqlite_store.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "settings/store_path.h"

namespace {

// The deleters let every early return close the connection and finalize its statements.
struct DatabaseCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// NOCASE makes key paths and value names compare without regard to ASCII case, which covers every
// name the program uses.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS settings_values ("
    " key_path TEXT NOT NULL COLLATE NOCASE,"
    " value_name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY (key_path, value_name))";
// Gives the type in column 0 and the data in column 1, the columns that QueryValue and ReadValue
// read.
constexpr char kSelectValue[] =
    "SELECT type, data FROM settings_values WHERE key_path = ?1 AND value_name = ?2";
// The update sets only type and data, so a name written again in other letter case keeps the
// spelling it was first stored with.
constexpr char kUpsertValue[] =
    "INSERT INTO settings_values (key_path, value_name, type, data) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key_path, value_name) DO UPDATE SET type = excluded.type, data = excluded.data";
constexpr char kDeleteValue[] =
    "DELETE FROM settings_values WHERE key_path = ?1 AND value_name = ?2";
// Lets ListValues tell a file without the table, which holds no values, from a failed read.
constexpr char kHasTable[] =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings_values'";
constexpr char kListValues[] =
    "SELECT key_path, value_name, type, data FROM settings_values ORDER BY key_path, value_name";

// Binds UTF-16 text; an empty view may have no data pointer, which SQLite would bind as NULL.
bool BindText(sqlite3_stmt* statement, int index, std::u16string_view text) {
    const char16_t* units = text.empty() ? u"" : text.data();
    // The length is in bytes, two per unit. SQLITE_TRANSIENT makes SQLite take its own copy, so
    // the views need not outlive the bind.
    return sqlite3_bind_text16(statement, index, units, static_cast<int>(text.size() * 2),
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

bool BindBytes(sqlite3_stmt* statement, int index, const std::uint8_t* data, std::uint32_t size) {
    // A null pointer given to sqlite3_bind_blob binds NULL, which the NOT NULL data column
    // rejects; a zero-length blob keeps an empty value storable.
    if (size == 0) return sqlite3_bind_zeroblob(statement, index, 0) == SQLITE_OK;
    return sqlite3_bind_blob(statement, index, data, static_cast<int>(size), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

std::u16string ColumnText(sqlite3_stmt* statement, int column) {
    // sqlite3_column_text16 is called before sqlite3_column_bytes16, so the byte count is that of
    // the UTF-16 form; halving it gives the unit count. A NULL column gives an empty string.
    const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
    if (units == nullptr) return {};
    return std::u16string(units,
                          static_cast<std::size_t>(sqlite3_column_bytes16(statement, column)) / 2);
}

std::vector<std::uint8_t> ColumnBytes(sqlite3_stmt* statement, int column) {
    // In the same order, blob first and then its size. An empty blob may come back as a null
    // pointer, which gives an empty vector.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (bytes == nullptr || size <= 0) return {};
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

// What an SQLite result code means for the user, in plain words, followed by the file's path.
// `detail` is SQLite's own message, shown where the code alone says too little.
std::string DescribeFailure(int code, const std::string& detail,
                            const std::filesystem::path& path) {
    std::string words;
    // Extended codes carry their primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xFF is 5, SQLITE_BUSY. The read-only case compares the full code to tell the folder
    // from the file.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            words = "another program kept the settings file locked";
            break;
        case SQLITE_READONLY:
            words = code == SQLITE_READONLY_DIRECTORY ? "the settings folder is read-only"
                                                      : "the settings file is read-only";
            break;
        case SQLITE_CANTOPEN:
            words = "the settings file cannot be opened or created (its folder may be read-only)";
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            words = "permission to change the settings file was refused";
            break;
        case SQLITE_FULL:
            words = "the disk is full";
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            words = "the settings file is damaged";
            break;
        case SQLITE_ERROR:
            words = "the settings file is damaged (" + detail + ")";
            break;
        case SQLITE_IOERR:
            words = "the disk could not be written or read (it may be full)";
            break;
        case SQLITE_NOMEM:
            words = "there is not enough memory";
            break;
        // Any other code falls back to SQLite's own message.
        default:
            words = detail;
            break;
    }
    return words + ": " + path.string();
}

class SqliteSettingsStore final : public SettingsStore {
  public:
    SqliteSettingsStore(std::filesystem::path path, int busyTimeoutMs)
        : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {}

    bool QueryValue(std::u16string_view keyPath, std::u16string_view valueName,
                    ValueInfo* info) override {
        Statement statement = SelectValue(keyPath, valueName);
        // No row, or the read failed; SelectValue has already set the flag that LastReadFailed
        // returns.
        if (!statement) return false;
        // The stored code is cast through unchanged, so a code outside ValueType comes back as it
        // was stored.
        info->type = static_cast<ValueType>(sqlite3_column_int64(statement.get(), 0));
        info->size = static_cast<std::uint32_t>(sqlite3_column_bytes(statement.get(), 1));
        return true;
    }

    bool ReadValue(std::u16string_view keyPath, std::u16string_view valueName, std::uint8_t* buffer,
                   std::uint32_t capacity, ValueInfo* info) override {
        Statement statement = SelectValue(keyPath, valueName);
        if (!statement) return false;
        const auto size = static_cast<std::uint32_t>(sqlite3_column_bytes(statement.get(), 1));
        // Too large: false with the read-failure flag left clear, so a caller sees a missing
        // value; nothing is copied and info is untouched.
        if (size > capacity) return false;
        // Skipped for an empty value, whose blob pointer may be null.
        if (size > 0) std::memcpy(buffer, sqlite3_column_blob(statement.get(), 1), size);
        info->type = static_cast<ValueType>(sqlite3_column_int64(statement.get(), 0));
        info->size = size;
        return true;
    }

    bool LastReadFailed() const override { return readFailed_; }

    std::string FailureReason() const override { return failure_; }

    void SetLockWait(int milliseconds) override {
        busyTimeoutMs_ = milliseconds;
        // Applied at once to an open connection; otherwise Open applies the stored wait when it
        // opens the file.
        if (db_) sqlite3_busy_timeout(db_.get(), busyTimeoutMs_);
    }

    bool WriteValue(std::u16string_view keyPath, std::u16string_view valueName, ValueType type,
                    const std::uint8_t* data, std::uint32_t size) override {
        // After a failed BEGIN, or once SQLite has undone the open transaction, every write fails
        // until Commit or Rollback resets the state.
        if (transaction_ == Transaction::kFailed || TransactionUndone()) return false;
        if (Open(Access::kWrite) != Opened::kReady) return false;
        Statement statement = Prepare(kUpsertValue);
        if (!statement || !BindText(statement.get(), 1, keyPath) ||
            !BindText(statement.get(), 2, valueName) ||
            sqlite3_bind_int64(statement.get(), 3, static_cast<std::uint32_t>(type)) != SQLITE_OK ||
            !BindBytes(statement.get(), 4, data, size) ||
            sqlite3_step(statement.get()) != SQLITE_DONE) {
            // Kept for FailureReason; the read-failure flag is left alone, since it concerns only
            // reads.
            NoteFailure();
            return false;
        }
        return true;
    }

    bool DeleteValue(std::u16string_view keyPath, std::u16string_view valueName) override {
        if (transaction_ == Transaction::kFailed) return false;
        // Opened for reading, so a delete on a file that does not exist creates nothing and
        // returns false as if there were no such value.
        if (Open(Access::kRead) != Opened::kReady) return false;
        Statement statement = Prepare(kDeleteValue);
        if (!statement || !BindText(statement.get(), 1, keyPath) ||
            !BindText(statement.get(), 2, valueName)) {
            return false;
        }
        // sqlite3_changes tells a deleted row from a name that was not there.
        return sqlite3_step(statement.get()) == SQLITE_DONE && sqlite3_changes(db_.get()) > 0;
    }

    bool ListValues(std::vector<StoredValue>* values) override {
        values->clear();
        const Opened opened = Open(Access::kRead);
        // No file yet means an empty store, not a failure.
        if (opened == Opened::kAbsent) return true;
        if (opened == Opened::kFailed) return false;
        Statement hasTable = Prepare(kHasTable);
        if (!hasTable || sqlite3_step(hasTable.get()) != SQLITE_ROW) return false;
        if (sqlite3_column_int(hasTable.get(), 0) == 0) return true;

        Statement statement = Prepare(kListValues);
        if (!statement) return false;
        int step;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            values->push_back(
                StoredValue{ColumnText(statement.get(), 0), ColumnText(statement.get(), 1),
                            static_cast<ValueType>(sqlite3_column_int64(statement.get(), 2)),
                            ColumnBytes(statement.get(), 3)});
        }
        // A step that fails part-way leaves no partial list.
        if (step != SQLITE_DONE) values->clear();
        return step == SQLITE_DONE;
    }

    bool BeginTransaction() override {
        // A second Begin, or a Begin after a failed one that was never ended, returns false.
        if (transaction_ != Transaction::kNone) return false;
        // IMMEDIATE takes the write lock now, so no write inside can fail for a lock later on.
        const bool begun = Open(Access::kWrite) == Opened::kReady && Execute("BEGIN IMMEDIATE");
        // Recording kFailed makes WriteValue refuse writes until Commit or Rollback ends the
        // transaction.
        transaction_ = begun ? Transaction::kOpen : Transaction::kFailed;
        return begun;
    }

    bool CommitTransaction() override {
        // The state returns to kNone before anything else, so after any outcome the next Begin
        // starts fresh.
        const Transaction was = std::exchange(transaction_, Transaction::kNone);
        if (was != Transaction::kOpen) return false;
        // Undone already: the failure that undid it is the one to tell.
        if (sqlite3_get_autocommit(db_.get()) != 0) return false;
        if (Execute("COMMIT")) return true;
        // A commit that could not finish (still locked by a reader, disk full) is undone whole.
        if (sqlite3_get_autocommit(db_.get()) == 0) Execute("ROLLBACK");
        return false;
    }

    bool RollbackTransaction() override {
        const Transaction was = std::exchange(transaction_, Transaction::kNone);
        // A failed Begin wrote nothing, so ending it counts as a successful rollback; with no
        // transaction at all, the result is false.
        if (was == Transaction::kFailed) return true;
        return was == Transaction::kOpen && Execute("ROLLBACK");
    }

  private:
    enum class Access { kRead, kWrite };
    // kAbsent comes only from a read of a file that does not exist.
    enum class Opened { kReady, kAbsent, kFailed };
    // kFailed: Begin failed, or SQLite undid the open transaction by itself.
    enum class Transaction { kNone, kOpen, kFailed };

    // Opens the file on first use. Reading never creates it; writing creates it and its table.
    // A failure is not remembered, so a store that was locked at one call may work at the next.
    Opened Open(Access access) {
        if (!db_) {
            std::error_code error;
            // A path whose existence cannot be checked counts as absent too.
            if (access == Access::kRead && !std::filesystem::exists(path_, error)) {
                return Opened::kAbsent;
            }
            int flags = SQLITE_OPEN_READWRITE;
            if (access == Access::kWrite) flags |= SQLITE_OPEN_CREATE;
            sqlite3* raw = nullptr;
            const int result = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
            // SQLite may hand back a connection even when opening fails; wrapping it first closes
            // it on the failure path as well.
            Database db(raw);
            if (result != SQLITE_OK) {
                // A connection gives the more specific extended code and message; without one,
                // only the result code's generic text is available.
                NoteFailure(raw ? sqlite3_extended_errcode(raw) : result,
                            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result));
                return Opened::kFailed;
            }
            sqlite3_busy_timeout(db.get(), busyTimeoutMs_);
            db_ = std::move(db);
        }
        // The table is created once per connection, on the first write. Reads skip this step, and
        // SelectValue treats the missing table as missing values.
        if (access == Access::kWrite && !tableReady_) {
            if (!Execute(kCreateTable)) return Opened::kFailed;
            tableReady_ = true;
        }
        return Opened::kReady;
    }

    // SQLite undoes a whole transaction by itself after some failures (a full disk, an I/O
    // error); the writes after that must fail too, or they would land one by one.
    bool TransactionUndone() {
        // Autocommit back on while a transaction is thought to be open means SQLite rolled it back
        // by itself.
        if (transaction_ != Transaction::kOpen || sqlite3_get_autocommit(db_.get()) == 0)
            return false;
        transaction_ = Transaction::kFailed;
        return true;
    }

    Statement Prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        // A failed prepare leaves raw null and so gives an empty Statement; the error stays on the
        // connection for sqlite3_errcode.
        sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
        return Statement(raw);
    }

    bool Execute(const char* sql) {
        if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        NoteFailure();
        return false;
    }

    void NoteFailure(int code, const char* detail) {
        // A null detail becomes an empty text.
        failure_ = DescribeFailure(code, detail ? detail : "", path_);
    }
    void NoteFailure() {
        NoteFailure(sqlite3_extended_errcode(db_.get()), sqlite3_errmsg(db_.get()));
    }

    // The statement positioned on the value's row, or nothing when there is none or the store
    // cannot be read (no file, no table, locked, not a database).
    Statement SelectValue(std::u16string_view keyPath, std::u16string_view valueName) {
        // Cleared first, so the flag reflects only this read.
        readFailed_ = false;
        const Opened opened = Open(Access::kRead);
        if (opened != Opened::kReady) {
            // A file that does not exist means a missing value; only a failed open means the store
            // is unreadable.
            readFailed_ = opened == Opened::kFailed;
            return nullptr;
        }
        Statement statement = Prepare(kSelectValue);
        // When prepare or bind fails, the connection's error code stands in for the step result.
        // Example: with no table yet, the statement is empty and the code is SQLITE_ERROR, which
        // the test below treats as missing.
        const int stepped = statement && BindText(statement.get(), 1, keyPath) &&
                                    BindText(statement.get(), 2, valueName)
                                ? sqlite3_step(statement.get())
                                : sqlite3_errcode(db_.get());
        if (stepped == SQLITE_ROW) return statement;
        // No row, or no table yet, means the value is missing; anything else (busy, locked, not a
        // database, damaged, an I/O error) means the store could not be read.
        readFailed_ = stepped != SQLITE_DONE && stepped != SQLITE_ERROR;
        if (readFailed_) NoteFailure();
        return nullptr;
    }

    std::filesystem::path path_;
    // Applied whenever a connection opens, and at once by SetLockWait.
    int busyTimeoutMs_;
    Database db_;
    // Per connection; set after the first successful table creation.
    bool tableReady_ = false;
    bool readFailed_ = false;
    std::string failure_;  // plain words for the last failure
    Transaction transaction_ = Transaction::kNone;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::filesystem::path& path,
                                                       int busyTimeoutMs) {
    // Nothing is opened here; the file is first touched by the first read or write.
    return std::make_unique<SqliteSettingsStore>(path, busyTimeoutMs);
}

std::unique_ptr<SettingsStore> OpenUserSettingsStore() {
    const std::filesystem::path path = SettingsStorePath();
    std::error_code error;
    // A failure to create the folder is not reported here; it shows up when the first write cannot
    // open the file.
    std::filesystem::create_directories(path.parent_path(), error);
    return OpenSqliteSettingsStore(path);
}
