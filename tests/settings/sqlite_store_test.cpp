/*
 * Exercises the SQLite-backed SettingsStore directly through its query, read, write, delete, list
 * and transaction calls. The Write and Read helpers wrap the two-step read of a value, size first
 * and data second. OtherConnection opens a plain sqlite3 handle on the same file to hold locks or
 * alter the schema the way another process could. The tests cover round trips of every value type,
 * case-insensitive keys and names, and literal handling of SQL-looking strings. They also cover
 * creating the file on the first write, missing folders, corrupt files, locks, transactions,
 * failure messages and the per-user store location.
 */
#include "settings/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <optional>

#include "settings/settings_io.h"
#include "store_fixture.h"

namespace {

// A stored value as the tests compare it; the defaulted == lets std::optional<Value> results be
// checked with EXPECT_EQ.
struct Value {
    ValueType type;
    std::vector<std::uint8_t> data;
    bool operator==(const Value&) const = default;
};

bool Write(SettingsStore& store, std::u16string_view key, std::u16string_view name,
           const Value& value) {
    return store.WriteValue(key, name, value.type, value.data.data(),
                            static_cast<std::uint32_t>(value.data.size()));
}

// Asks for the size first, sizes a buffer to it, then reads, and resizes the data to the size that
// ReadValue reports back. A missing value and a failed query or read both give std::nullopt.
std::optional<Value> Read(SettingsStore& store, std::u16string_view key, std::u16string_view name) {
    ValueInfo info;
    if (!store.QueryValue(key, name, &info)) return std::nullopt;
    std::vector<std::uint8_t> data(info.size);
    if (!store.ReadValue(key, name, data.data(), info.size, &info)) return std::nullopt;
    data.resize(info.size);
    return Value{info.type, data};
}

// A second, plain connection to the same file, as another process would hold it.
class OtherConnection {
  public:
    // Opens the file with default sqlite3 settings; a failed open is recorded, but the test goes
    // on.
    explicit OtherConnection(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    // Runs SQL with no row callback, so a SELECT here only serves to take its lock. A failing
    // statement is reported along with its text.
    void Execute(const char* sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Four data bytes typed as number, reused wherever any valid value will do.
const Value kNumber{ValueType::kNumber, NumberBytes(0xD1140040)};

class SqliteStoreTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    std::filesystem::path path_ = folder_.path() / "settings.sqlite";
    // Opened before each test on a path whose file does not exist yet; opening alone does not
    // create the file.
    std::unique_ptr<SettingsStore> store_ = OpenSqliteSettingsStore(path_, 0);
};

// Each value comes back with its type and bytes unchanged, including an unknown type 7 and empty
// data. A read into a buffer one byte short fails rather than returning part of the data.
TEST_F(SqliteStoreTest, KeepsTypeAndDataOfEveryKindOfValue) {
    const Value values[] = {
        kNumber,
        {ValueType::kText, TextBytes(u"David")},
        {ValueType::kBytes, Bytes(std::string_view("\x01\x00\xFF", 3))},
        {ValueType::kBytes, {}},  // empty data must stay empty, not become NULL
        {static_cast<ValueType>(7), Bytes("other")},
    };
    int n = 0;
    for (const Value& value : values) {
        // The names value0 to value4, one per case, keep the values from overwriting each other.
        const std::u16string name = u"value" + std::u16string(1, u'0' + n++);
        ASSERT_TRUE(Write(*store_, SettingsKey, name, value));
        EXPECT_EQ(Read(*store_, SettingsKey, name), value);
        // Empty data is skipped because a buffer one byte shorter would need size 0 - 1, which
        // wraps around in size_t.
        if (!value.data.empty()) {
            std::vector<std::uint8_t> small(value.data.size() - 1);
            ValueInfo info;
            EXPECT_FALSE(store_->ReadValue(SettingsKey, name, small.data(),
                                           static_cast<std::uint32_t>(small.size()), &info))
                << "data larger than the buffer must not be read";
        }
    }
    // A fresh connection sees the same.
    std::unique_ptr<SettingsStore> reopened = OpenSqliteSettingsStore(path_, 0);
    // A separate connection reads value0, showing the data was saved in the file and not only held
    // by store_.
    EXPECT_EQ(Read(*reopened, SettingsKey, u"value0"), values[0]);
}

// Key paths and value names match regardless of case. A write with another spelling replaces the
// value but keeps the key path and name as first stored, and a delete in a third spelling removes
// it.
TEST_F(SqliteStoreTest, KeyPathsAndValueNamesIgnoreCase) {
    ASSERT_TRUE(Write(*store_, u"Software\\Pelmora", u"SurroundingGutter",
                      {ValueType::kNumber, NumberBytes(4)}));
    EXPECT_EQ(Read(*store_, MakerKey, u"surroundinggutter"),
              (Value{ValueType::kNumber, NumberBytes(4)}));

    ASSERT_TRUE(Write(*store_, u"SOFTWARE\\PELMORA", u"SURROUNDINGGUTTER",
                      {ValueType::kNumber, NumberBytes(9)}));
    std::vector<StoredValue> listed;
    ASSERT_TRUE(store_->ListValues(&listed));
    ASSERT_EQ(listed.size(), 1u) << "one key, one value, whatever the spelling";
    EXPECT_EQ(listed[0].keyPath, u"Software\\Pelmora") << "the first spelling is kept";
    EXPECT_EQ(listed[0].valueName, u"SurroundingGutter");
    EXPECT_EQ(listed[0].data, NumberBytes(9));

    EXPECT_TRUE(store_->DeleteValue(u"software\\pelmora", u"SurroundingGUTTER"));
    EXPECT_FALSE(Read(*store_, MakerKey, u"SurroundingGutter"));
}

// Quotes, SQL comments, LIKE wildcards, parameter markers, a backslash and the empty string are
// each stored as their own key and name. Each reads back its own index, a look-alike string finds
// nothing, and % matches only itself. Deleting the % entry leaves the _ entry, index 5, in place.
TEST_F(SqliteStoreTest, KeysAndNamesAreStoredLiterallyWhateverSqlTheyContain) {
    const std::u16string hostile[] = {
        u"'; DROP TABLE settings_values; --",
        u"a' OR '1'='1",
        u"\" OR \"\"=\"",
        u"x'); DELETE FROM settings_values; --",
        u"%",
        u"_",
        u"?1",
        u":name",
        u"\\",
        u"",
    };
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        ASSERT_TRUE(Write(*store_, hostile[i], hostile[i],
                          {ValueType::kBytes, {static_cast<std::uint8_t>(i)}}));
    }
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        EXPECT_EQ(Read(*store_, hostile[i], hostile[i]),
                  (Value{ValueType::kBytes, {static_cast<std::uint8_t>(i)}}))
            << "entry " << i;
    }
    EXPECT_FALSE(Read(*store_, u"b' OR '1'='1", u"b' OR '1'='1"));
    EXPECT_FALSE(Read(*store_, u"%", u"Flags")) << "no pattern matching";
    EXPECT_EQ(Read(*store_, SettingsKey, u"Flags"), kNumber);

    std::vector<StoredValue> listed;
    ASSERT_TRUE(store_->ListValues(&listed));
    // The ten strings plus Flags, each kept as its own value.
    EXPECT_EQ(listed.size(), std::size(hostile) + 1);
    EXPECT_TRUE(store_->DeleteValue(u"%", u"%"));
    EXPECT_EQ(Read(*store_, u"_", u"_"), (Value{ValueType::kBytes, {5}})) << "delete hit only '%'";
}

// Before the first write, a query finds nothing and listing succeeds with no values, and neither
// creates the file; the first write does.
TEST_F(SqliteStoreTest, AStoreNotYetWrittenReadsEmptyAndIsCreatedByTheFirstWrite) {
    ValueInfo info;
    EXPECT_FALSE(store_->QueryValue(SettingsKey, u"Flags", &info));
    std::vector<StoredValue> listed;
    EXPECT_TRUE(store_->ListValues(&listed));
    EXPECT_TRUE(listed.empty());
    EXPECT_FALSE(std::filesystem::exists(path_)) << "reading must not create the file";

    ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
    EXPECT_TRUE(std::filesystem::exists(path_));
}

// With the folder missing, reads find nothing and every write, delete and transaction call fails
// without creating the folder.
TEST_F(SqliteStoreTest, AMissingFolderReadsNothingAndRefusesWrites) {
    const std::filesystem::path missing = folder_.path() / "no-such-folder" / "settings.sqlite";
    std::unique_ptr<SettingsStore> store = OpenSqliteSettingsStore(missing, 0);
    ValueInfo info;
    EXPECT_FALSE(store->QueryValue(SettingsKey, u"Flags", &info));
    EXPECT_FALSE(Write(*store, SettingsKey, u"Flags", kNumber));
    EXPECT_FALSE(store->DeleteValue(SettingsKey, u"Flags"));
    EXPECT_FALSE(store->BeginTransaction());
    EXPECT_FALSE(store->CommitTransaction());
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// The bytes i * 7 + 3 make a file that is not a database. Unlike a missing file, listing fails
// here too, every write and transaction call fails, and the file keeps its exact bytes.
TEST_F(SqliteStoreTest, ACorruptFileReadsNothingRefusesWritesAndIsLeftAsItWas) {
    std::vector<std::uint8_t> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 7 + 3);
    WriteFile(path_, garbage);

    ValueInfo info;
    EXPECT_FALSE(store_->QueryValue(SettingsKey, u"Flags", &info));
    std::vector<StoredValue> listed;
    EXPECT_FALSE(store_->ListValues(&listed));
    EXPECT_FALSE(Write(*store_, SettingsKey, u"Flags", kNumber));
    EXPECT_FALSE(store_->BeginTransaction());
    EXPECT_FALSE(Write(*store_, SettingsKey, u"Flags", kNumber));
    EXPECT_FALSE(store_->CommitTransaction());
    // The store is destroyed before the comparison, so even its closing must leave the bytes as
    // they were.
    store_.reset();
    EXPECT_EQ(ReadFile(path_), garbage);
}

// While another connection holds an exclusive lock, reads, writes and listing by this store all
// fail. The same store object works again once the lock is released.
TEST_F(SqliteStoreTest, ALockedStoreFailsEachCallButWorksOnceTheLockIsGone) {
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
    std::unique_ptr<SettingsStore> store = OpenSqliteSettingsStore(path_, 0);
    {
        OtherConnection other(path_);
        other.Execute("BEGIN EXCLUSIVE");
        ValueInfo info;
        EXPECT_FALSE(store->QueryValue(SettingsKey, u"Flags", &info));
        EXPECT_FALSE(Write(*store, SettingsKey, u"Lesson", kNumber));
        std::vector<StoredValue> listed;
        EXPECT_FALSE(store->ListValues(&listed));
        other.Execute("COMMIT");
    }
    EXPECT_EQ(Read(*store, SettingsKey, u"Flags"), kNumber);
    EXPECT_TRUE(Write(*store, SettingsKey, u"Lesson", kNumber));
}

// Writes between BeginTransaction and CommitTransaction stay invisible to a second store until the
// commit; then all three appear.
TEST_F(SqliteStoreTest, TransactionWritesAppearTogetherAtCommit) {
    ASSERT_TRUE(store_->BeginTransaction());
    for (const char16_t* name : {u"Flags", u"Lesson", u"BottomSection"}) {
        ASSERT_TRUE(Write(*store_, SettingsKey, name, kNumber));
    }
    std::unique_ptr<SettingsStore> observer = OpenSqliteSettingsStore(path_, 0);
    EXPECT_FALSE(Read(*observer, SettingsKey, u"Flags")) << "not visible before the commit";
    ASSERT_TRUE(store_->CommitTransaction());
    for (const char16_t* name : {u"Flags", u"Lesson", u"BottomSection"}) {
        EXPECT_EQ(Read(*observer, SettingsKey, name), kNumber);
    }
}

// An explicit rollback discards the transaction's writes, and so does destroying the store in the
// middle of one. In both cases Lesson keeps its earlier value 3.
TEST_F(SqliteStoreTest, RolledBackOrAbandonedTransactionsLeaveNothing) {
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", {ValueType::kNumber, NumberBytes(3)}));
    ASSERT_TRUE(store_->BeginTransaction());
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", kNumber));
    ASSERT_TRUE(store_->RollbackTransaction());
    EXPECT_FALSE(Read(*store_, SettingsKey, u"Flags"));

    // A process that ends in the middle of its exit writes.
    ASSERT_TRUE(store_->BeginTransaction());
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", kNumber));
    store_.reset();

    std::unique_ptr<SettingsStore> reopened = OpenSqliteSettingsStore(path_, 0);
    EXPECT_FALSE(Read(*reopened, SettingsKey, u"Flags"));
    EXPECT_EQ(Read(*reopened, SettingsKey, u"Lesson"), (Value{ValueType::kNumber, NumberBytes(3)}));
}

// The reader's open SELECT holds a shared lock, so the commit cannot finish, and it then fails as
// a whole. Flags never appears, Lesson keeps 3, and later writes go through, so the failed commit
// leaves no transaction open.
TEST_F(SqliteStoreTest, ACommitThatCannotFinishUndoesEveryWrite) {
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", {ValueType::kNumber, NumberBytes(3)}));
    OtherConnection reader(path_);
    reader.Execute("BEGIN");
    reader.Execute("SELECT count(*) FROM settings_values");  // holds a shared lock until COMMIT

    ASSERT_TRUE(store_->BeginTransaction());
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", kNumber));
    EXPECT_FALSE(store_->CommitTransaction());
    reader.Execute("COMMIT");

    EXPECT_FALSE(Read(*store_, SettingsKey, u"Flags"));
    EXPECT_EQ(Read(*store_, SettingsKey, u"Lesson"), (Value{ValueType::kNumber, NumberBytes(3)}));
    EXPECT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber)) << "the store works on";
}

// After BeginTransaction fails, later writes are refused instead of each landing alone, and
// CommitTransaction reports failure. Only after that commit call do writes work again.
TEST_F(SqliteStoreTest, WritesAfterATransactionFailedToBeginDoNotLandOneByOne) {
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", {ValueType::kNumber, NumberBytes(3)}));
    {
        OtherConnection other(path_);
        other.Execute("BEGIN EXCLUSIVE");
        EXPECT_FALSE(store_->BeginTransaction());
        other.Execute("COMMIT");
    }
    EXPECT_FALSE(Write(*store_, SettingsKey, u"Flags", kNumber));
    EXPECT_FALSE(store_->CommitTransaction());
    EXPECT_FALSE(Read(*store_, SettingsKey, u"Flags"));
    EXPECT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber)) << "later writes work again";
}

// FailureReason starts empty. After each failure it begins with a plain description and contains
// the file's path; rfind(words, 0) == 0 checks that the reason starts with those words. The cases
// run in order on the same store and file.
TEST_F(SqliteStoreTest, EachFailureIsNamedInPlainWordsWithTheFile) {
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", kNumber));
    EXPECT_EQ(store_->FailureReason(), "") << "nothing has failed yet";
    OtherConnection other(path_);
    const struct {
        const char* what;
        std::function<void()> fail;  // makes one call of store_ fail
        const char* words;
    } cases[] = {
        {"locked while writing",
         [&] {
             other.Execute("BEGIN EXCLUSIVE");
             EXPECT_FALSE(Write(*store_, SettingsKey, u"Flags", kNumber));
             other.Execute("COMMIT");
         },
         "another program kept the settings file locked"},
        {"locked while reading",
         [&] {
             other.Execute("BEGIN EXCLUSIVE");
             EXPECT_FALSE(Read(*store_, SettingsKey, u"Lesson"));
             other.Execute("COMMIT");
         },
         "another program kept the settings file locked"},
        {"a commit held up by a reader",
         [&] {
             // The open read holds a shared lock so that the commit below cannot finish.
             other.Execute("BEGIN");
             other.Execute("SELECT count(*) FROM settings_values");
             ASSERT_TRUE(store_->BeginTransaction());
             ASSERT_TRUE(Write(*store_, SettingsKey, u"Flags", kNumber));
             EXPECT_FALSE(store_->CommitTransaction());
             other.Execute("COMMIT");
         },
         "another program kept the settings file locked"},
        {"a damaged table",
         [&] {
             // Replaces the table with a two-column one, so the store's write fails against the
             // schema it now finds.
             other.Execute("DROP TABLE settings_values");
             other.Execute("CREATE TABLE settings_values (key_path TEXT, value_name TEXT)");
             EXPECT_FALSE(Write(*store_, SettingsKey, u"Flags", kNumber));
         },
         "the settings file is damaged ("},
        {"not a database",
         [&] {
             store_ = OpenSqliteSettingsStore(path_, 0);
             WriteFile(path_, std::vector<std::uint8_t>(4096, 0x5A));
             EXPECT_FALSE(Write(*store_, SettingsKey, u"Flags", kNumber));
         },
         "the settings file is damaged"},
    };
    for (const auto& c : cases) {
        c.fail();
        const std::string reason = store_->FailureReason();
        EXPECT_EQ(reason.rfind(c.words, 0), 0u) << c.what << ": " << reason;
        EXPECT_NE(reason.find(path_.string()), std::string::npos) << c.what << ": " << reason;
    }

    const std::filesystem::path missing = folder_.path() / "no-such-folder" / "settings.sqlite";
    std::unique_ptr<SettingsStore> store = OpenSqliteSettingsStore(missing, 0);
    EXPECT_FALSE(Write(*store, SettingsKey, u"Flags", kNumber));
    // A path whose folder does not exist fails with its own reason.
    EXPECT_EQ(store->FailureReason().rfind("the settings file cannot be opened or created", 0), 0u)
        << store->FailureReason();
}

// Limiting file size to 1 KiB makes the first write of the transaction fail the way a full disk
// would. The outcomes and the reason are kept in locals and checked only after the limit and the
// signal handler are restored. The later write and the commit still fail, Lesson stays at 3, and
// the first failure's reason stays in place.
TEST_F(SqliteStoreTest, AFullDiskInTheMiddleOfATransactionLandsNothingAndSaysSo) {
    ASSERT_TRUE(Write(*store_, SettingsKey, u"Lesson", {ValueType::kNumber, NumberBytes(3)}));
    const Value big{ValueType::kBytes, std::vector<std::uint8_t>(20000, 0x41)};
    // Files may grow to 1 KiB only from now on, as on a disk that is nearly full: the first page
    // SQLite saves before changing it no longer fits.
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(store_->BeginTransaction());
    const bool firstWritten = Write(*store_, SettingsKey, u"Flags", big);
    const std::string reason = store_->FailureReason();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    // Room again (another program freed some): the rest of the transaction still fails whole.
    const bool laterWritten = Write(*store_, SettingsKey, u"Lesson", kNumber);
    const bool committed = store_->CommitTransaction();

    EXPECT_FALSE(firstWritten);
    EXPECT_FALSE(laterWritten) << "a write after the failure must not land on its own";
    EXPECT_FALSE(committed);
    // The reason told is the write's, not a later complaint of the commit's.
    EXPECT_EQ(store_->FailureReason(), reason);
    EXPECT_EQ(reason.rfind("the disk", 0), 0u) << reason;
    EXPECT_FALSE(Read(*store_, SettingsKey, u"Flags"));
    EXPECT_EQ(Read(*store_, SettingsKey, u"Lesson"), (Value{ValueType::kNumber, NumberBytes(3)}));
}

// OpenUserSettingsStore places settings.sqlite in a program folder under XDG_CONFIG_HOME and
// creates that folder, since the first write succeeds in a fresh temporary folder. The variable is
// restored, or unset if it was absent, before the file is opened again by its path.
TEST(UserSettingsStore, LivesUnderXdgConfigHomeWithItsFolderCreated) {
    TempFolder folder;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    {
        // The inner scope closes the user store before the file is reopened directly.
        std::unique_ptr<SettingsStore> store = OpenUserSettingsStore();
        EXPECT_TRUE(Write(*store, SettingsKey, u"Flags", kNumber));
    }
    if (saved) {
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    std::unique_ptr<SettingsStore> store =
        OpenSqliteSettingsStore(folder.path() / "Pelmora" / "settings.sqlite", 0);
    EXPECT_EQ(Read(*store, SettingsKey, u"Flags"), kNumber);
}

}  // namespace
