// Bookmarks in the running program: the stored value read safely, the Bookmark command with each
// answer, the check mark following the article, and the list written at exit and read back.
#include "index/bookmarks.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

#include "app/commands.h"
#include "app/event_codes.h"
#include "app/input.h"
#include "app/navigation.h"
#include "app_fixture.h"
#include "settings/flags.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lessons = std::vector<std::uint16_t>;

class BookmarksTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        StoreFaceName();
        InstallBookmarkHooks(app.Hooks);
    }
    void StoreBookmarks(const Bytes& bytes) {
        WriteSettingBlob(kBookmarksValue, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    Bytes StoredBookmarks() {
        std::uint32_t size = 0;
        Owned<std::uint8_t> data = ReadSettingBytes(kBookmarksValue, &size);
        return data ? Bytes(data.get(), data.get() + size) : Bytes{};
    }
    // The list in memory, its closing 0 included; empty without a list.
    Lessons List() {
        Lessons lessons;
        if (!app.BookmarkList) return lessons;
        for (std::uint16_t i = 0; i <= app.BookmarkCount; ++i)
            lessons.push_back(app.BookmarkList[i]);
        return lessons;
    }
    void GoTo(std::uint16_t lesson) { GoToLesson(app, WindowHandle::MainWindow, lesson); }
    bool Mark() { return window.checks[kCmdBookmark]; }
    void Exit() { HandleCommand(app, kCmdExit); }
    void Restart() {
        Exit();
        ReopenStore();
        app = AppState{};
        InstallBookmarkHooks(app.Hooks);
        window.checks.clear();
        Start();
    }
};

TEST_F(BookmarksTest, AStoredValueIsReadUpToItsEndAndKeepsOnlyLessons) {
    const struct {
        const char* what;
        Bytes stored;
        Lessons list;  // closing 0 included
    } cases[] = {
        {"three lessons", {5, 0, 1, 0, 47, 0, 0, 0}, {5, 1, 47, 0}},
        {"empty list", {0, 0}, {0}},
        {"odd size", {5, 0, 7}, {5, 0}},
        {"no closing 0", {5, 0, 7, 0}, {5, 7, 0}},
        {"stops at the first 0", {5, 0, 0, 0, 9, 0}, {5, 0}},
        {"even, 49 and high bytes dropped", {2, 0, 5, 0, 49, 0, 5, 1, 9, 0, 0, 0}, {5, 9, 0}},
        {"one byte", {5}, {0}},
    };
    for (const auto& c : cases) {
        StoreBookmarks(c.stored);
        ASSERT_TRUE(LoadBookmarks(app));
        EXPECT_EQ(List(), c.list) << c.what;
        EXPECT_EQ(app.BookmarkCount, c.list.size() - 1) << c.what;
    }
    CurrentSettingsStore()->DeleteValue(SettingsKey, kBookmarksValue);
    ASSERT_TRUE(LoadBookmarks(app));
    EXPECT_EQ(app.BookmarkList, nullptr);
    EXPECT_EQ(app.BookmarkCount, 0);
}

TEST_F(BookmarksTest, BookmarksAddedInTurnAreStoredInThatOrderAtExitAndComeBack) {
    Start();
    // The store as another reader sees it while the bookmarks are written: nothing committed yet.
    bool flagsVisibleToAnotherReader = true;
    app.Hooks.saveBookmarks = [&](AppState& a) {
        const auto other = OpenSqliteSettingsStore(storePath, 0);
        ValueInfo info;
        flagsVisibleToAnotherReader = other->QueryValue(SettingsKey, kFlagsValue, &info);
        SaveBookmarks(a);
    };
    for (std::uint16_t lesson : {5, 1, 47, 1}) {  // 1 twice: the second changes nothing
        GoTo(lesson);
        if (!IsBookmarked(app)) HandleCommand(app, kCmdBookmark);
        EXPECT_TRUE(Mark()) << lesson;
    }
    EXPECT_EQ(List(), (Lessons{5, 1, 47, 0}));
    AddBookmark(app);
    EXPECT_EQ(List(), (Lessons{5, 1, 47, 0}));
    EXPECT_TRUE(messages.shown.empty());

    Exit();
    EXPECT_FALSE(flagsVisibleToAnotherReader);
    ReopenStore();
    EXPECT_EQ(StoredBookmarks(), (Bytes{5, 0, 1, 0, 47, 0, 0, 0}));

    Restart();
    EXPECT_EQ(List(), (Lessons{5, 1, 47, 0}));
    EXPECT_EQ(app.Lesson, 1);  // the article shown at exit, which is bookmarked
    EXPECT_TRUE(Mark());
}

TEST_F(BookmarksTest, TheCheckMarkFollowsTheArticle) {
    StoreBookmarks({9, 0, 0, 0});
    StoreNumber(kLessonValue, 7);
    Start();
    EXPECT_FALSE(Mark());
    StepLesson(app, WindowHandle::MainWindow, kNextArticle);  // to 9
    EXPECT_TRUE(Mark());
    StepLesson(app, WindowHandle::MainWindow, kNextArticle);  // to 11
    EXPECT_FALSE(Mark());
    HandleKeyDown(app, kVkLeft);  // back to 9
    EXPECT_TRUE(Mark());
}

TEST_F(BookmarksTest, RemovingAsksAndEachAnswerActsOnItsOwn) {
    StoreBookmarks({3, 0, 5, 0, 7, 0, 0, 0});
    Start();

    // No: the bookmark and its mark stay.
    GoTo(5);
    messages.answers = {MessageAnswer::No};
    HandleCommand(app, kCmdBookmark);
    ASSERT_EQ(messages.shown.size(), 1u);
    const ShownMessage& box = messages.shown[0];
    EXPECT_EQ(box.text, u"Remove Bookmark?\n\nCancel - Don't ask again");
    EXPECT_EQ(box.caption, u"Bookmark");
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(box.owner, WindowHandle::MainWindow);
    EXPECT_EQ(List(), (Lessons{3, 5, 7, 0}));
    EXPECT_TRUE(Mark());

    // Yes removes it; the mark goes.
    messages.answers = {MessageAnswer::Yes};
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(List(), (Lessons{3, 7, 0}));
    EXPECT_FALSE(Mark());

    // Cancel removes it too and no later removal asks.
    GoTo(3);
    messages.answers = {MessageAnswer::Cancel};
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(List(), (Lessons{7, 0}));
    GoTo(7);
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(messages.shown.size(), 3u);  // No, Yes, Cancel: nothing after
    EXPECT_EQ(List(), Lessons{0});
    EXPECT_FALSE(Mark());

    // The only bookmark gone: the stored value is a lone 0. After a restart removing asks again.
    Restart();
    EXPECT_EQ(StoredBookmarks(), (Bytes{0, 0}));
    EXPECT_EQ(app.BookmarkCount, 0);
    HandleCommand(app, kCmdBookmark);  // adds 7 without asking
    messages.shown.clear();
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(BookmarksTest, AStoreLockedAtStartGetsOnlyTheUsersChangesOverItsOwnList) {
    struct Step {
        std::uint16_t lesson;
        MessageAnswer answer;  // to the removal's question; Yes when the command adds
    };
    const struct {
        const char* what;
        std::optional<Bytes> stored;  // none: no value stored
        std::vector<Step> steps;      // the Bookmark command on each lesson, once the lock is gone
        std::optional<Bytes> after;   // none: no value stored
    } cases[] = {
        {"nothing done", Bytes{3, 0, 5, 0, 0, 0}, {}, Bytes{3, 0, 5, 0, 0, 0}},
        {"nothing done, nothing stored", std::nullopt, {}, std::nullopt},
        {"one added",
         Bytes{3, 0, 5, 0, 0, 0},
         {{7, MessageAnswer::Yes}},
         Bytes{3, 0, 5, 0, 7, 0, 0, 0}},
        {"one added that was stored",
         Bytes{3, 0, 5, 0, 0, 0},
         {{3, MessageAnswer::Yes}},
         Bytes{3, 0, 5, 0, 0, 0}},
        {"added and taken off again",
         Bytes{3, 0, 5, 0, 0, 0},
         {{5, MessageAnswer::Yes}, {5, MessageAnswer::Yes}},
         Bytes{3, 0, 0, 0}},
        {"added, and kept on No",
         Bytes{3, 0, 5, 0, 0, 0},
         {{9, MessageAnswer::Yes}, {9, MessageAnswer::No}},
         Bytes{3, 0, 5, 0, 9, 0, 0, 0}},
        {"two added, the first taken off",
         Bytes{3, 0, 0, 0},
         {{9, MessageAnswer::Yes}, {7, MessageAnswer::Yes}, {9, MessageAnswer::Yes}},
         Bytes{3, 0, 7, 0, 0, 0}},
        {"added over nothing stored", std::nullopt, {{11, MessageAnswer::Yes}}, Bytes{11, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(storePath);
        ReopenStore();
        StoreFaceName();
        if (c.stored) StoreBookmarks(*c.stored);
        window = FakeWindowServices{};
        app = AppState{};
        InstallBookmarkHooks(app.Hooks);

        // Another process holds the store while the reader starts, and lets go soon after.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath, 0));
        testing::internal::CaptureStderr();
        Start();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.BookmarkList, nullptr) << c.what << ": nothing could be read";
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        for (const Step& step : c.steps) {
            GoTo(step.lesson);
            messages.answers = {step.answer};
            HandleCommand(app, kCmdBookmark);
        }
        Exit();
        ReopenStore();
        if (c.after)
            EXPECT_EQ(StoredBookmarks(), *c.after) << c.what;
        else
            EXPECT_FALSE(Stored(kBookmarksValue)) << c.what;
    }
}

TEST_F(BookmarksTest, TwoCopiesAtOnceKeepEachOthersChanges) {
    StoreNumber(kLessonValue, 7);
    StoreBookmarks({3, 0, 5, 0, 0, 0});
    // Copy B starts on the same store and runs beside copy A (the fixture's).
    AppState b;
    FakeWindowServices bWindow;
    InstallBookmarkHooks(b.Hooks);
    StartUp(b, bWindow, kShowNormal, [] { return 0; });
    HandleSize(b, 640, 240);
    Start();
    ASSERT_EQ(app.Lesson, 7);
    ASSERT_EQ(b.Lesson, 7);

    // A takes 5 off, moves to 9, bookmarks it and exits.
    GoTo(5);
    messages.answers = {MessageAnswer::Yes};
    HandleCommand(app, kCmdBookmark);
    GoTo(9);
    HandleCommand(app, kCmdBookmark);
    Exit();
    // B, still on 7, reverses the text, bookmarks 7 and exits last.
    HandleCommand(b, kCmdReverse);
    HandleCommand(b, kCmdBookmark);
    HandleCommand(b, kCmdExit);

    ReopenStore();
    EXPECT_EQ(ReadSettingNumber(kLessonValue, 0), 9) << "A's article, which B never changed";
    EXPECT_EQ(static_cast<std::uint32_t>(ReadSettingNumber(kFlagsValue, 0)) & kFlagReverse,
              kFlagReverse)
        << "B's Reverse";
    EXPECT_EQ(StoredBookmarks(), (Bytes{3, 0, 9, 0, 7, 0, 0, 0}));
}

// What another process reading the store file now would find.
Bytes BookmarksSeenByAnotherProcess(const std::filesystem::path& store) {
    const auto other = OpenSqliteSettingsStore(store, 0);
    std::uint8_t buffer[128];
    ValueInfo info;
    if (!other->ReadValue(SettingsKey, kBookmarksValue, buffer, sizeof buffer, &info)) return {};
    return Bytes(buffer, buffer + info.size);
}

TEST_F(BookmarksTest, EachChangeIsInTheStoreAtOnceSoARunThatNeverExitsKeepsIt) {
    StoreBookmarks({3, 0, 5, 0, 0, 0});
    Start();

    GoTo(7);
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{3, 0, 5, 0, 7, 0, 0, 0}));
    GoTo(5);
    messages.answers = {MessageAnswer::Yes};
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{3, 0, 7, 0, 0, 0}));

    // Another copy saves a bookmark meanwhile: the next change keeps it, and it shows here too.
    OpenSqliteSettingsStore(storePath)->WriteValue(SettingsKey, kBookmarksValue, ValueType::kBytes,
                                                   Bytes{3, 0, 7, 0, 11, 0, 0, 0}.data(), 8);
    GoTo(9);
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{3, 0, 7, 0, 11, 0, 9, 0, 0, 0}));
    EXPECT_EQ(List(), (Lessons{3, 7, 11, 9, 0}));
    GoTo(11);
    EXPECT_TRUE(Mark());

    // No keeps the bookmark: nothing is written.
    OpenSqliteSettingsStore(storePath)->WriteValue(SettingsKey, kBookmarksValue, ValueType::kBytes,
                                                   Bytes{11, 0, 0, 0}.data(), 4);
    messages.answers = {MessageAnswer::No};
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{11, 0, 0, 0}));
    // The run ends without its exit (killed): what it wrote stays, as the next start finds it.
}

TEST_F(BookmarksTest, AChangeTheStoreCannotTakeAtOnceIsWrittenAtExit) {
    StoreBookmarks({3, 0, 0, 0});
    SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath, 0));
    Start();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    GoTo(7);
    HandleCommand(app, kCmdBookmark);
    EXPECT_EQ(List(), (Lessons{3, 7, 0}));
    EXPECT_TRUE(Mark());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{3, 0, 0, 0}));
    Exit();
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{3, 0, 7, 0, 0, 0}));
}

TEST_F(BookmarksTest, ABookmarkTheStoreCannotTakeEvenAtExitIsToldAtExit) {
    StoreBookmarks({3, 0, 0, 0});
    SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath, 0));
    Start();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    GoTo(7);
    HandleCommand(app, kCmdBookmark);
    EXPECT_TRUE(messages.shown.empty()) << "the change waits for the exit";
    testing::internal::CaptureStderr();
    Exit();
    const std::string err = testing::internal::GetCapturedStderr();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind(
                  u"Your settings could not be saved: another program kept the settings file "
                  u"locked",
                  0),
              0u);
    EXPECT_NE(err.find("pelmora: Your settings could not be saved: "), std::string::npos) << err;
    EXPECT_EQ(BookmarksSeenByAnotherProcess(storePath), (Bytes{3, 0, 0, 0}));
}

}  // namespace
