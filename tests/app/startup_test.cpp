// Start-up and the ordered shutdown through the real SQLite store: what is written at exit, what
// comes back at the next start, the first run, a second copy, and memory running out.

#include "app/startup.h"

#include <sqlite3.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/main_window.h"
#include "app/navigation.h"
#include "app_fixture.h"
#include "core/utf8.h"
#include "settings/flags.h"
#include "settings/load_settings.h"

namespace {

// Passes everything to the real store and notes the names of the values written.
class RecordingStore : public SettingsStore {
  public:
    // Wraps an owned store and forwards every call unchanged; only WriteValue also notes the value
    // name, so a test can check which names a run tried to write without changing what reaches
    // SQLite.
    explicit RecordingStore(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {}
    bool QueryValue(std::u16string_view key, std::u16string_view name, ValueInfo* info) override {
        return store_->QueryValue(key, name, info);
    }
    bool ReadValue(std::u16string_view key, std::u16string_view name, std::uint8_t* buffer,
                   std::uint32_t capacity, ValueInfo* info) override {
        return store_->ReadValue(key, name, buffer, capacity, info);
    }
    bool WriteValue(std::u16string_view key, std::u16string_view name, ValueType type,
                    const std::uint8_t* data, std::uint32_t size) override {
        // The name is noted before forwarding, so a write that the real store refuses still counts
        // as tried.
        written.insert(std::u16string(name));
        return store_->WriteValue(key, name, type, data, size);
    }
    bool DeleteValue(std::u16string_view key, std::u16string_view name) override {
        return store_->DeleteValue(key, name);
    }
    bool ListValues(std::vector<StoredValue>* values) override {
        return store_->ListValues(values);
    }
    bool BeginTransaction() override { return store_->BeginTransaction(); }
    bool CommitTransaction() override { return store_->CommitTransaction(); }
    bool RollbackTransaction() override { return store_->RollbackTransaction(); }

    // A set of names without keys: repeated writes of one name count once, and the same name under
    // two keys is one entry.
    std::set<std::u16string> written;

  private:
    std::unique_ptr<SettingsStore> store_;
};

// Differs from the empty default search text, so a run that wrote its own empty string would show
// up as a change; the trailing zero ends the 8-bit string.
const std::uint8_t kStoredSearch[] = {'x', 'y', 'z', 0};

class StartUpTest : public AppTest {
  protected:
    // A store in which every value differs from its default.
    void StoreEverything() {
        WriteSettingText(kFontNameValue, u"Stored Face");
        WriteSettingString8(kSearchStringValue, kStoredSearch);
        WriteSettingNumber(kFontSizeValue, 15);
        WriteSettingNumber(kFontAsciiBaseValue, 224);
        WriteSettingNumber(kLastPositionValue, 3);
        // Reverse is added on top of the defaults so the stored Flags differ from what a fresh
        // start would write.
        WriteSettingNumber(kFlagsValue, kDefaultFlags | kFlagReverse);
        WriteSettingNumber(kLessonValue, 9);
        WriteSettingNumber(kBottomSectionValue, 13);
        WriteSettingNumber(kBottomSectionLastPositionValue, 2);
    }
    // The same values with every number stored as digits, which are read through a working
    // buffer: then every loading step allocates, and running out can stop loading at any of them.
    void StoreEverythingAsDigits() {
        StoreEverything();
        // Each text write replaces the number stored under the same name; the face name and search
        // string stay as StoreEverything left them.
        WriteSettingText(kFontSizeValue, u"15");
        WriteSettingText(kFontAsciiBaseValue, u"224");
        WriteSettingText(kLastPositionValue, u"3");
        // Ties the digit string below to the flags value that ExpectEverythingAsStored checks, so
        // changing either constant fails at compile time instead of in the memory test.
        static_assert((kDefaultFlags | kFlagReverse) == 3507750976u);
        WriteSettingText(kFlagsValue, u"3507750976");
        WriteSettingText(kLessonValue, u"9");
        WriteSettingText(kBottomSectionValue, u"13");
        WriteSettingText(kBottomSectionLastPositionValue, u"2");
    }
    // Asserts that every value equals what StoreEverything wrote; the memory test calls it after
    // exits that wrote back only some values, so it must pass whether a number is still held as
    // digits or was rewritten as a number.
    void ExpectEverythingAsStored() {
        Owned<char16_t> face = ReadSettingText(kFontNameValue);
        ASSERT_TRUE(face);
        EXPECT_EQ(std::u16string(face.get()), u"Stored Face");
        std::uint8_t search[kSearchStringCapacity] = {};
        ReadSettingString8(kSearchStringValue, search, sizeof search);
        EXPECT_STREQ(reinterpret_cast<const char*>(search), "xyz");
        EXPECT_EQ(ReadSettingNumber(kFontSizeValue, -1), 15);
        EXPECT_EQ(ReadSettingNumber(kFontAsciiBaseValue, -1), 224);
        EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 3);
        // The number reader returns a signed 32-bit value; the cast compares its bit pattern with
        // the unsigned flag constant.
        EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, -1)),
                  kDefaultFlags | kFlagReverse);
        EXPECT_EQ(ReadSettingNumber(kLessonValue, -1), 9);
        EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, -1), 13);
        EXPECT_EQ(ReadSettingNumber(kBottomSectionLastPositionValue, -1), 2);
    }
};

}  // namespace

TEST_F(StartUpTest, ExitRightAfterAFirstStartWritesTheAlwaysWrittenValues) {
    EXPECT_EQ(Start(), 0);
    HandleCommand(app, kCmdExit);
    // The exit posts exactly one quit, with code 0.
    EXPECT_EQ(window.quits, std::vector<std::int32_t>{0});
    ReopenStore();
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, 0)), kDefaultFlags);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 12);
    // The -1 fallback tells a written 0 apart from a value that is missing.
    EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 0);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionLastPositionValue, -1), 0);
    EXPECT_EQ(ReadSettingNumber(kLessonValue, 0), 1);  // made 1 at start
    // Empty and zero values keep what the store held: nothing.
    EXPECT_FALSE(Stored(kSearchStringValue));
    EXPECT_FALSE(Stored(kFontNameValue));
    EXPECT_FALSE(Stored(kFontSizeValue));
}

TEST_F(StartUpTest, TheBookmarksAreWrittenInTheSameTransactionAsTheOtherExitWrites) {
    app.Hooks.loadBookmarks = [](AppState&) { return true; };
    // Starts true so that the test fails if the hook never runs.
    bool flagsSeenByAnotherReader = true;
    app.Hooks.saveBookmarks = [&](AppState&) {
        // Another connection still sees the store as it was: nothing has been committed yet.
        const auto other = OpenSqliteSettingsStore(storePath, 0);
        ValueInfo info;
        flagsSeenByAnotherReader = other->QueryValue(SettingsKey, kFlagsValue, &info);
        // Written through the current store, inside the exit's writes; finding it after the reopen
        // proves that the hook's writes commit together with the rest.
        WriteSettingNumber(u"BookmarkProbe", 1);
    };
    Start();
    HandleCommand(app, kCmdExit);
    EXPECT_FALSE(flagsSeenByAnotherReader);
    ReopenStore();
    EXPECT_TRUE(Stored(kFlagsValue));
    EXPECT_EQ(ReadSettingNumber(u"BookmarkProbe", 0), 1);
}

TEST_F(StartUpTest, AStoreLockedAtStartKeepsItsValuesThroughTheExit) {
    StoreFaceName();
    StoreNumber(kFlagsValue, kDefaultFlags | kFlagReverse);
    StoreNumber(kBottomSectionValue, 34);
    StoreNumber(kLessonValue, 9);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on another connection blocks reads and writes through the store
    // opened next.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A new connection replaces the fixture's store, so Start meets the lock.
    SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath, 0));

    Start();  // every read fails: the program runs on its defaults
    EXPECT_EQ(app.Flags, kDefaultFlags);
    EXPECT_EQ(app.Lesson, 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);  // the lock is gone by the time the reader exits
    // The exit runs after the lock is gone; since nothing was loaded and the run changed nothing,
    // the stored values must survive rather than be replaced by the defaults the run used.
    HandleCommand(app, kCmdExit);

    ReopenStore();
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, 0)),
              kDefaultFlags | kFlagReverse);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 34);
    EXPECT_EQ(ReadSettingNumber(kLessonValue, 0), 9);
}

TEST_F(StartUpTest, AStoreLockedAtStartGetsWhatTheRunChangedAndTheUserIsToldOnce) {
    StoreNumber(kFontSizeValue, 15);
    StoreNumber(kLessonValue, 9);
    StoreNumber(kLastPositionValue, 4);
    StoreNumber(kBottomSectionValue, 34);
    WriteSettingString8(kSearchStringValue, kStoredSearch);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath, 0));
    // No face name could be read: the first-run font chooser opens, and the user picks one.
    window.dialog = [](std::int32_t id, std::int32_t, PaneSettings* settings) {
        if (id == kDialogFont) std::copy_n(u"Chosen", 7, settings->faceName);
        return kDialogOk;
    };

    // Stderr is captured around Start alone, so the one startup warning is checked exactly.
    testing::internal::CaptureStderr();
    Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "pelmora: the settings could not be read; this run starts from the defaults and "
              "saves at exit only what it changes\n");
    // The window says so too, once, with the reason.
    ASSERT_EQ(messages.shown.size(), 1u);
    // rfind from position 0 checks that the text begins with these words; the reason can go on
    // after them.
    EXPECT_EQ(messages.shown[0].text.rfind(u"Your settings could not be read: another program "
                                           u"kept the settings file locked",
                                           0),
              0u);
    EXPECT_EQ(messages.shown[0].caption, u"Error");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.shown[0].owner, WindowHandle::MainWindow);
    // Three changes made during the locked-out run: lesson 11, top row 5 and the reverse flag;
    // each must be written at exit, while values left alone keep what the store held.
    GoToLesson(app, WindowHandle::MainWindow, 11);
    HandleVScroll(app, ScrollBarId::Top, kSbThumbPosition, 5);
    HandleCommand(app, kCmdReverse);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    HandleCommand(app, kCmdExit);
    EXPECT_EQ(messages.shown.size(), 1u) << "the exit saved: nothing more to say";

    ReopenStore();
    // Changed in the run: written.
    EXPECT_EQ(ReadSettingNumber(kLessonValue, 0), 11);
    EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 5);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, 0)),
              kDefaultFlags | kFlagReverse);
    Owned<char16_t> face = ReadSettingText(kFontNameValue);
    ASSERT_TRUE(face);
    EXPECT_EQ(std::u16string(face.get()), u"Chosen");
    // Not changed: what the store held stays, rather than the defaults the run used.
    EXPECT_EQ(ReadSettingNumber(kFontSizeValue, 0), 15);
    EXPECT_EQ(ReadSettingNumber(kBottomSectionValue, 0), 34);
    std::uint8_t search[kSearchStringCapacity] = {};
    ReadSettingString8(kSearchStringValue, search, sizeof search);
    EXPECT_STREQ(reinterpret_cast<const char*>(search), "xyz");
}

TEST_F(StartUpTest, ChangesTheStoreCannotTakeAtExitAreToldInABoxAndOnStderr) {
    StoreFaceName();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
    // Runs one SQL string on the other connection and fails the case, naming the statement, if it
    // does not succeed.
    const auto run = [&](const char* sql) {
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    // Each case breaks the store from outside just before the exit and mends it right after, so
    // later cases start on a store that works.
    const struct {
        const char* what;
        bool change;             // the run reverses the text
        const char* breakStore;  // run by another program before the exit
        const char* mendStore;   // and after it
        const char16_t* words;   // the reason given; none: no box
    } cases[] = {
        {"nothing changed, so nothing is lost", false, "BEGIN EXCLUSIVE", "ROLLBACK", nullptr},
        {"another program holds the store through the exit", true, "BEGIN EXCLUSIVE", "ROLLBACK",
         u"Your settings could not be saved: another program kept the settings file locked: "},
        {"a damaged table", true,
         "DROP TABLE settings_values; CREATE TABLE settings_values (key_path, value_name)",
         "DROP TABLE settings_values",
         u"Your settings could not be saved: the settings file is damaged ("},
    };
    // Each pass is a fresh run on the same file; the face name stored above keeps the first-run
    // font chooser from opening.
    for (const auto& c : cases) {
        app = AppState{};
        window = FakeWindowServices{};
        messages.shown.clear();
        Start();
        ASSERT_TRUE(messages.shown.empty()) << c.what;
        // Only a changed run has something to lose, so the first case expects silence even with
        // the store locked.
        if (c.change) HandleCommand(app, kCmdReverse);
        run(c.breakStore);
        testing::internal::CaptureStderr();
        // Stderr is captured around the exit alone, so only the save failure is compared.
        HandleCommand(app, kCmdExit);
        const std::string err = testing::internal::GetCapturedStderr();
        // The mend runs before any assertion, so a failed check that ends the test early still
        // leaves the other connection's lock released.
        run(c.mendStore);
        if (!c.words) {
            EXPECT_TRUE(messages.shown.empty()) << c.what;
            EXPECT_EQ(err, "") << c.what;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        const ShownMessage& box = messages.shown[0];
        EXPECT_EQ(box.text.rfind(c.words, 0), 0u) << c.what;
        // The box also names the store file's path, so the user can find the file.
        EXPECT_NE(box.text.find(storePath.u16string()), std::u16string::npos) << c.what;
        EXPECT_EQ(box.caption, u"Error") << c.what;
        EXPECT_EQ(box.icon, MessageIcon::Warning) << c.what;
        // Stderr gets the same text as the box, after the prefix and followed by a newline.
        EXPECT_EQ(err, "pelmora: " + Utf16ToUtf8(box.text) + "\n") << c.what;
    }
    sqlite3_close(other);
}

TEST_F(StartUpTest, TheExitWaitsForAnotherProgramsLockLongerThanTheRunDoes) {
    StoreFaceName();
    Start();
    HandleCommand(app, kCmdReverse);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Another program lets go a while after the exit began: longer than a read waits during the
    // run, far shorter than the exit waits.
    std::thread letGo([other] {
        // The other program keeps the lock for 600 ms after the exit begins; the exit must still
        // save, so the exit's wait has to be longer than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    HandleCommand(app, kCmdExit);
    // Joined before the connection that the thread uses is closed.
    letGo.join();
    sqlite3_close(other);
    // No box: the exit waited for the lock and saved.
    EXPECT_TRUE(messages.shown.empty());
    ReopenStore();
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, 0)),
              kDefaultFlags | kFlagReverse);
}

TEST_F(StartUpTest, AReadableStoreSaysNothingOnStderr) {
    testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StartUpTest, SavedRowsAndArticleComeBackAtTheNextStart) {
    StoreFaceName();
    Start();
    GoToLesson(app, WindowHandle::MainWindow, 11);
    HandleVScroll(app, ScrollBarId::Top, kSbThumbPosition, 5);
    HandleVScroll(app, ScrollBarId::Bottom, kSbThumbPosition, 3);
    HandleCommand(app, kCmdBottomThird);
    HandleCommand(app, kCmdExit);

    FakeWindowServices nextWindow;
    AppState next;
    ReopenStore();
    // A second StartUp on fresh state and a fresh window reads what the first exit wrote; its loop
    // lambda returns at once.
    StartUp(next, nextWindow, kShowNormal, [] { return 0; });
    EXPECT_EQ(next.Lesson, 11);
    EXPECT_EQ(next.BottomSection, 13);
    // The radio mark at start follows the stored section: BottomThird gave section 13, and the
    // same command is marked again.
    EXPECT_EQ(nextWindow.radioCommand, kCmdBottomThird);
    EXPECT_EQ(ShownChunk(next.TopPane.get()), 11);
    // The bottom pane shows the chunk after the top's lesson, 11 + 1 = 12.
    EXPECT_EQ(ShownChunk(next.BottomPane.get()), 12);
    EXPECT_EQ(next.TopPane->topRow, 5);
    EXPECT_EQ(next.BottomPane->topRow, 3);
    DestroyMainWindow(next);
}

TEST_F(StartUpTest, AStoredLessonOfZeroOrNoneStartsAtTheFirstArticleAtRowZero) {
    // A missing lesson and a stored 0 must both start at lesson 1; the stored row 9 is dropped
    // with them, giving row 0.
    for (const bool storeZero : {false, true}) {
        FakeWindowServices w;
        AppState a;
        if (storeZero) WriteSettingNumber(kLessonValue, 0);
        WriteSettingNumber(kLastPositionValue, 9);
        StartUp(a, w, kShowNormal, [] { return 0; });
        EXPECT_EQ(a.Lesson, 1);
        EXPECT_EQ(a.LastPosition, 0);
        EXPECT_EQ(a.TopPane->topRow, 0);
        DestroyMainWindow(a);
    }
}

TEST_F(StartUpTest, AnEmptySearchStringAtExitLeavesTheStoredOne) {
    WriteSettingString8(kSearchStringValue, kStoredSearch);
    Start();
    app.SearchString[0] = 0;
    // Destroying the window runs the exit's save, which must not replace "xyz" with the emptied
    // string.
    DestroyMainWindow(app);
    ReopenStore();
    std::uint8_t search[kSearchStringCapacity] = {};
    ReadSettingString8(kSearchStringValue, search, sizeof search);
    EXPECT_STREQ(reinterpret_cast<const char*>(search), "xyz");
}

TEST_F(StartUpTest, EveryValueRoundTripsThroughARun) {
    StoreEverything();
    Start();
    EXPECT_EQ(std::u16string(app.PaneSettings.faceName), u"Stored Face");
    EXPECT_EQ(app.TopPane->settings.fontSize, 15);
    EXPECT_EQ(app.Display.options.layout, 224);
    EXPECT_TRUE(window.dialogs.empty());  // a face name: no first-run font chooser
    DestroyMainWindow(app);
    ReopenStore();
    ExpectEverythingAsStored();
}

TEST_F(StartUpTest, AFirstRunShowsTheWindowThenTheFontChooserThenGivesBothPanesTheSettings) {
    // OK and Cancel are both tried; in each the stub has already written into the settings, and
    // both panes must end up with the face and the size 18.
    for (const std::int32_t result : {kDialogOk, kDialogCancel}) {
        FakeWindowServices w;
        AppState a;
        // Deleting the face name makes every pass a first run.
        CurrentSettingsStore()->DeleteValue(SettingsKey, kFontNameValue);  // a first run again
        w.dialog = [&w, result](std::int32_t id, std::int32_t, PaneSettings* settings) {
            EXPECT_EQ(id, kDialogFont);
            // The chooser must open only after the window is shown.
            EXPECT_EQ(w.Count("ShowMainWindow"), 1u);  // the window is up first
            std::copy_n(u"Chosen", 7, settings->faceName);
            settings->fontSize = 18;
            return result;
        };
        StartUp(a, w, kShowNormal, [] { return 0; });
        ASSERT_EQ(w.dialogs.size(), 1u);
        EXPECT_EQ(std::u16string(a.TopPane->settings.faceName), u"Chosen") << result;
        EXPECT_EQ(a.BottomPane->settings.fontSize, 18) << result;
        DestroyMainWindow(a);
    }
    // The chosen face is saved, so the next start asks no more.
    ReopenStore();
    FakeWindowServices w;
    AppState a;
    StartUp(a, w, kShowNormal, [] { return 0; });
    EXPECT_TRUE(w.dialogs.empty());
    DestroyMainWindow(a);
}

TEST_F(StartUpTest, ASecondCopyEndsAtOnceWithoutTouchingTheSettings) {
    StoreEverything();
    // The wrapper goes in as the current store, and a raw pointer is kept to read its written
    // names afterwards.
    auto recording = std::make_unique<RecordingStore>(OpenSqliteSettingsStore(storePath));
    RecordingStore* store = recording.get();
    SetCurrentSettingsStore(std::move(recording));
    // With another copy running, StartUp must return 0 without a window, without running the loop,
    // without reading and without writing.
    window.runningCopy = true;
    bool looped = false;
    EXPECT_EQ(StartUp(app, window, kShowNormal,
                      [&] {
                          looped = true;
                          return 7;
                      }),
              0);
    EXPECT_FALSE(looped);
    EXPECT_EQ(window.Count("CreateMainWindow"), 0u);
    EXPECT_TRUE(window.quits.empty());
    EXPECT_EQ(app.LoadedValues, 0u);  // nothing was read
    EXPECT_TRUE(store->written.empty());
}

TEST_F(StartUpTest, AWindowThatCannotBeCreatedEndsWithoutSaving) {
    StoreEverything();
    // A window that cannot be made ends StartUp with 0, without the loop's 7 and without a quit;
    // ShutDownRan staying false shows that nothing was saved.
    window.windowCreates = false;
    EXPECT_EQ(StartUp(app, window, kShowNormal, [] { return 7; }), 0);
    EXPECT_TRUE(window.quits.empty());
    EXPECT_FALSE(app.ShutDownRan);
}

TEST_F(StartUpTest, TheLoopRunsAfterStartAndItsResultIsTheExitCode) {
    StoreFaceName();
    // The lambda stands in for the message loop: it exits through the command and returns the
    // posted quit code, which becomes StartUp's result.
    const int code = StartUp(app, window, kShowNormal, [this] {
        EXPECT_TRUE(app.MainWindow);
        HandleCommand(app, kCmdExit);  // the user ends the program
        return window.quits.back();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(window.quits.size(), 1u);
}

TEST_F(StartUpTest, ShutDownRunsOnceAndLeavesNothingForLaterEvents) {
    StoreFaceName();
    Start();
    // ActivePane is a raw pointer into the bottom pane; ShutDown must clear it as well as the
    // owning pointers.
    app.ActivePane = app.BottomPane.get();
    ShutDown(app);
    // The second call must do nothing: still one quit, and the panes are already null.
    ShutDown(app);
    EXPECT_EQ(window.quits, std::vector<std::int32_t>{0});
    EXPECT_EQ(app.TopPane, nullptr);
    EXPECT_EQ(app.BottomPane, nullptr);
    EXPECT_EQ(app.ActivePane, nullptr);

    // Events that arrive before the quit is fetched find no panes.
    window.surface.ClearCalls();
    HandleSize(app, 500, 300);
    HandlePaint(app);
    HandleKeyDown(app, kVkNext);
    HandleVScroll(app, ScrollBarId::Bottom, kSbPageDown, 0);
    HandleTap(app, 10, 100);
    HandleCommand(app, kCmdBottomQuarter);
    HandleCommand(app, kCmdReverse);
    EXPECT_EQ(window.surface.CountOf(DrawOp::DrawText), 0u);
    EXPECT_EQ(window.surface.CountOf(DrawOp::ExtTextOut), 0u);

    // The window's destruction still releases the surface and the strip, but saves no more.
    ReopenStore();
    // Flags is set to 1 after the shutdown; reading 1 after the destruction shows that the
    // destruction wrote nothing.
    WriteSettingNumber(kFlagsValue, 1);
    DestroyMainWindow(app);
    EXPECT_EQ(window.quits.size(), 1u);
    EXPECT_EQ(window.Count("ReleaseMainSurface"), 1u);
    EXPECT_EQ(ReadSettingNumber(kFlagsValue, 0), 1);
}

TEST_F(StartUpTest, TheSurfaceIsReleasedOnlyAfterThePanesAreFreed) {
    StoreFaceName();
    Start();
    DestroyMainWindow(app);
    // The panes' fonts are deleted through the surface: none is left alive there.
    EXPECT_EQ(window.surface.LiveFontCount(), 0u);
    const auto at = [&](const std::string& name) {
        return std::find(window.log.begin(), window.log.end(), name) - window.log.begin();
    };
    // Required order: the quit is posted, then the surface is released, then the window is
    // destroyed.
    EXPECT_LT(at("PostQuitMessage"), at("ReleaseMainSurface"));
    EXPECT_LT(at("ReleaseMainSurface"), at("DestroyMainWindow"));
}

TEST_F(StartUpTest, MemoryRunningOutAtAnyAllocationOfStartUpSavesOnlyWhatWasLoaded) {
    StoreEverythingAsDigits();
    // How many allocations a whole start makes.
    std::uint64_t allocations = 0;
    {
        FakeWindowServices w;
        AppState a;
        // With 0, no allocation fails; the count left afterwards is the number of allocations one
        // whole start makes.
        InjectAllocationFailure(0);
        StartUp(a, w, kShowNormal, [] { return 0; });
        allocations = AllocationCount();
        DestroyMainWindow(a);
    }
    ASSERT_GT(allocations, 0u);

    std::set<std::uint32_t> stoppedAfter;  // LoadedValues of the runs that ran out
    // Fails each allocation in turn, from the first to the last that the counting run made.
    for (std::uint64_t failAt = 1; failAt <= allocations; ++failAt) {
        StoreEverythingAsDigits();  // the last run's exit stored them as numbers
        // The old store is dropped before a new connection opens on the same file.
        SetCurrentSettingsStore(nullptr);
        auto recording = std::make_unique<RecordingStore>(OpenSqliteSettingsStore(storePath));
        RecordingStore* store = recording.get();
        SetCurrentSettingsStore(std::move(recording));
        RecordingMessageBox shown;
        FakeWindowServices w;
        AppState a;
        bool looped = false;

        InjectAllocationFailure(failAt);
        StartUp(a, w, kShowNormal, [&] {
            looped = true;
            return 0;
        });
        // Reset right after StartUp, so the checks and the teardown allocate normally.
        InjectAllocationFailure(0);
        // A failed plain allocation (a pane, a chunk's text) is not the out-of-memory path: the
        // program runs on with what it has, and only has to end once.
        const bool ranOut =
            !shown.shown.empty() && shown.shown[0].text == u"There is not enough memory, aborting";
        if (!ranOut) {
            DestroyMainWindow(a);
            EXPECT_EQ(w.quits, std::vector<std::int32_t>{0}) << failAt;
            continue;
        }
        {
            // Keeps the loaded mask at the point where loading stopped; the final check compares
            // the set of these masks.
            stoppedAfter.insert(a.LoadedValues);
            ASSERT_EQ(shown.shown.size(), 1u);
            EXPECT_EQ(shown.shown[0].caption, u"Error");
            EXPECT_EQ(shown.shown[0].icon, MessageIcon::Error);
            EXPECT_TRUE(a.ShutDownRan);
            EXPECT_FALSE(looped);
            EXPECT_EQ(w.quits, std::vector<std::int32_t>{0}) << failAt;
            // A run that ran out must not have loaded everything.
            EXPECT_NE(a.LoadedValues, kLoadedEverything) << failAt;
        }
        DestroyMainWindow(a);
        EXPECT_EQ(w.quits, std::vector<std::int32_t>{0}) << failAt;

        // A value is written only if it was loaded; every loaded one is written back, except the
        // pane rows, since memory ran out before the panes were made.
        const std::pair<const char16_t*, LoadedValue> values[] = {
            {kFontNameValue, kLoadedFontName},
            {kSearchStringValue, kLoadedSearchString},
            {kFontSizeValue, kLoadedFontSize},
            {kFontAsciiBaseValue, kLoadedFontAsciiBase},
            {kLastPositionValue, kLoadedLastPosition},
            {kFlagsValue, kLoadedFlags},
            {kLessonValue, kLoadedLesson},
            {kBottomSectionValue, kLoadedBottomSection},
            {kBottomSectionLastPositionValue, kLoadedBottomSectionLastPosition}};
        for (const auto& [name, bit] : values) {
            // The two pane-row values stay unwritten even when loaded, because the rows are
            // written from the panes.
            const bool row = bit == kLoadedLastPosition || bit == kLoadedBottomSectionLastPosition;
            const bool loaded = (a.LoadedValues & bit) != 0;
            // A name must be written exactly when its bit is set and it is not a row; a name
            // written without its bit, or missing with it, fails.
            EXPECT_EQ(store->written.count(name) == 1, loaded && !row)
                << "allocation " << failAt << ", value " << bit;
        }
        // Whatever was written was what the store held.
        ReopenStore();
        // Every written value equals the stored one, so a partial load never replaced anything
        // with a default.
        ExpectEverythingAsStored();
    }
    // Loading was stopped at each of its nine reading steps.
    EXPECT_EQ(stoppedAfter, (std::set<std::uint32_t>{0x000, 0x001, 0x003, 0x007, 0x00F, 0x01F,
                                                     0x03F, 0x07F, 0x17F}));
}

TEST_F(StartUpTest, MemoryRunningOutWhileRunningShutsDownOnceAndTheOperationGetsNothing) {
    StoreFaceName();
    Start();
    // A row set in the running top pane must reach the store through the shutdown that the failed
    // allocation sets off.
    app.TopPane->topRow = 4;
    InjectAllocationFailure(1);
    // On failure AllocOrQuit returns null, after it shows the box and shuts the program down.
    EXPECT_EQ(AllocOrQuit(64), nullptr);
    InjectAllocationFailure(0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"There is not enough memory, aborting");
    EXPECT_EQ(messages.shown[0].owner, MessageOwner::None);  // before the ordered end, on its own
    EXPECT_EQ(window.quits, std::vector<std::int32_t>{0});
    EXPECT_EQ(app.TopPane, nullptr);

    // The window goes afterwards; nothing is saved twice.
    ReopenStore();
    // The 4 shows that the shutdown saved the pane row.
    EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 4);
    // Overwritten with 8 before the window is destroyed; finding 8 afterwards proves the
    // destruction did not save a second time.
    WriteSettingNumber(kLastPositionValue, 8);
    DestroyMainWindow(app);
    EXPECT_EQ(window.quits.size(), 1u);
    EXPECT_EQ(ReadSettingNumber(kLastPositionValue, -1), 8);
}
