#pragma once
// Shared set-up for the application tests: a started program on the fake window services, with
// settings from a fresh SQLite store file, and a way to tell which chunk a pane shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "app/window_events.h"
#include "content/chunk.h"
#include "core/memory.h"
#include "fake_window_services.h"
#include "recording_message_box.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

// The chunk (1 to 48) whose text a pane holds, or 0.
inline int ShownChunk(const TextPane* pane) {
    if (!pane || !pane->text) return 0;
    const AppState book;  // reads the program's own chunks
    for (int n = 1; n <= 48; ++n) {
        std::size_t length = 0;
        Owned<std::uint8_t> text = LoadAppChunk(book, n, &length);
        if (text && length == pane->textLength &&
            std::memcmp(text.get(), pane->text.get(), length) == 0)
            return n;
    }
    return 0;
}

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InjectAllocationFailure(0);
        // Parameterised test names hold '/', which must not turn into folders.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        storePath = std::filesystem::temp_directory_path() /
                    ("pelmora-app-" + std::to_string(::getpid()) + "-" + name + ".sqlite");
        std::filesystem::remove(storePath);
        ReopenStore();
    }
    void TearDown() override {
        InjectAllocationFailure(0);
        SetOutOfMemoryHandler(nullptr);
        SetCurrentSettingsStore(nullptr);
        std::filesystem::remove(storePath);
    }
    void ReopenStore() { SetCurrentSettingsStore(OpenSqliteSettingsStore(storePath)); }
    bool Stored(const char16_t* name) {
        ValueInfo info;
        return CurrentSettingsStore()->QueryValue(SettingsKey, name, &info);
    }
    void StoreNumber(const char16_t* name, std::uint32_t value) { WriteSettingNumber(name, value); }
    // A face name, so that start-up skips the first-run font chooser.
    void StoreFaceName() { WriteSettingText(kFontNameValue, u"Test Face"); }

    // Starts the program; the event loop returns at once and leaves it running, as it stands
    // after its first size notification of 640 x 240.
    int Start() {
        const int code = StartUp(app, window, kShowNormal, [] { return 0; });
        if (app.MainWindow) HandleSize(app, 640, 240);
        return code;
    }

    std::filesystem::path storePath;
    RecordingMessageBox messages;
    FakeWindowServices window;
    AppState app;
};

// The program started and painted once, with both panes holding more than 40 rows to page over.
class PagingTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        StoreFaceName();
        Start();
        HandlePaint(app);
        top = app.TopPane.get();
        bottom = app.BottomPane.get();
        ASSERT_GE(top->maxTopRow, 40);
        ASSERT_GE(bottom->maxTopRow, 40);
    }
    TextPane* top = nullptr;
    TextPane* bottom = nullptr;
};
