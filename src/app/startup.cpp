#include "app/startup.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/save_settings.h"
#include "core/message_box.h"
#include "core/ui_text.h"
#include "core/utf8.h"
#include "settings/load_settings.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/value_ranges.h"

namespace {

// How long the exit's writes wait for another program that holds the store.
constexpr int kExitLockWaitMs = 3000;

// Said in a box and on stderr, so that changes are never lost without a word.
void TellSettingsNotSaved() {
    const std::string reason = SettingsFailureReason();
    std::fprintf(stderr, "pelmora: Your settings could not be saved: %s\n", reason.c_str());
    const std::optional<std::u16string> said = Utf8ToUtf16(reason);
    ShowMessageBox(said
                       ? FillIn(UiText("Messages", "Your settings could not be saved: %1"), {*said})
                       : UiText("Messages", "Your settings could not be saved."),
                   UiText("Messages", "Error"), MessageIcon::Warning);
}

void TellSettingsNotRead(const std::string& reason) {
    const std::optional<std::u16string> said = Utf8ToUtf16(reason);
    const std::u16string text =
        said ? FillIn(UiText("Messages",
                             "Your settings could not be read: %1.\n\nThis run starts from the "
                             "defaults and saves at exit only what it changes."),
                      {*said})
             : UiText("Messages", "Your settings could not be read.");
    ShowMessageBox(text, UiText("Messages", "Error"), MessageIcon::Warning,
                   WindowHandle::MainWindow);
}

std::function<bool()> LoadingStep(AppState& app, const std::function<bool(AppState&)>& hook) {
    if (!hook) return {};
    return [&app, &hook] { return hook(app); };
}

}  // namespace

int StartUp(AppState& app, WindowServices& services, std::int32_t showCommand,
            const std::function<int()>& runMessageLoop) {
    // The caller's wiring (hooks of the later modules, the chunk source) survives the clearing.
    AppHooks hooks = std::move(app.Hooks);
    const ResourceTable* resources = app.Resources;
    app = AppState{};
    app.Hooks = std::move(hooks);
    app.Resources = resources;
    app.Services = &services;
    InstallOutOfMemoryHandler(app);
    app.SurroundingGutter =
        UsableSurroundingGutter(ReadNumber(MakerKey, kSurroundingGutterValue, 0));
    if (!InitInstance(app, showCommand)) return 0;
    // Memory ran out on the way: ShutDown has saved and released everything already.
    if (app.ShutDownRan) return 0;
    return runMessageLoop();
}

bool InitInstance(AppState& app, std::int32_t showCommand) {
    WindowServices& services = *app.Services;
    if (services.HandOverToRunningCopy()) return false;

    const LoadSettingsHooks hooks{LoadingStep(app, app.Hooks.loadIndexBitmaps),
                                  LoadingStep(app, app.Hooks.loadBookmarks)};
    if (LoadSettings(app, hooks) != 0 || app.ShutDownRan) return false;
    const std::string unreadable = app.UnreadableValues != 0 ? SettingsFailureReason() : "";
    if (app.UnreadableValues != 0) {
        std::fputs(
            "pelmora: the settings could not be read; this run starts from the defaults "
            "and saves at exit only what it changes\n",
            stderr);
    }
    app.CorrectedValues = CorrectStoredValues(app);
    SyncDisplayOptions(app);
    SetLesson(app, 0);
    // What a value the store could not give started as: the exit writes it only if it changed.
    app.ValuesAtStart = static_cast<const PersistedValues&>(app);

    if (!services.CreateMainWindow()) return false;
    if (app.MainWindowPlacement) services.PlaceMainWindow(*app.MainWindowPlacement);
    HandleCreate(app);
    services.ShowMainWindow(showCommand);
    // Once, over the window, before anything else asks the user a question.
    if (app.UnreadableValues != 0) TellSettingsNotRead(unreadable);

    // No face name: no font was ever chosen. Whatever the chooser's result, both panes take the
    // settings again.
    if (app.PaneSettings.faceName[0] == 0) {
        RunFontChooser(app);
        ApplySettingsToPanes(app);
    }
    return true;
}

void InstallOutOfMemoryHandler(AppState& app) {
    SetOutOfMemoryHandler([&app] {
        ShowMessageBox(UiText("Messages", "There is not enough memory, aborting"),
                       UiText("Messages", "Error"), MessageIcon::Error);
        ShutDown(app);
    });
}

void ShutDown(AppState& app) {
    // The out-of-memory path may get here while an operation is still running, or after the
    // normal end has already been through.
    if (app.ShutDownRan) return;
    app.ShutDownRan = true;

    for (auto& bitmap : app.IndexBitmaps) bitmap.reset();

    // Where the window stands now is what the next start opens it at.
    if (app.MainWindow && app.Services)
        if (auto placement = app.Services->MainWindowPlacement())
            app.MainWindowPlacement = placement;

    // Every exit write, the bookmarks included, lands together or not at all. Another program
    // holding the store is waited for longer than during the run: these are the last writes.
    if (SettingsStore* store = CurrentSettingsStore()) store->SetLockWait(kExitLockWaitMs);
    const WriteTally before = SettingsWriteTally();
    // When the store cannot be had even so, no write can land: the reads that decide what to
    // write fail at once instead of each waiting again.
    if (BeginSettingsTransaction() == 0)
        if (SettingsStore* store = CurrentSettingsStore()) store->SetLockWait(0);
    PaneRows rows;
    if (app.TopPane) rows.top = app.TopPane->topRow;
    if (app.BottomPane) rows.bottom = app.BottomPane->topRow;
    SaveSettings(app, rows, &app.ValuesAtStart);

    // Nothing may reach a freed pane: paint and size handling now find none.
    app.ActivePane = nullptr;
    app.TopPane.reset();
    app.BottomPane.reset();

    // Only the user's changes to the bookmarks go back, over the list stored now.
    if (((app.LoadedValues | app.UnreadableValues) & kLoadedBookmarks) && app.Hooks.saveBookmarks)
        app.Hooks.saveBookmarks(app);
    const bool committed = CommitSettingsTransaction() != 0;
    const WriteTally after = SettingsWriteTally();
    const bool writesLost =
        after.attempted > before.attempted && (after.failed > before.failed || !committed);
    if (writesLost || app.BookmarksChanged != 0) TellSettingsNotSaved();
    if (app.Hooks.freeBookmarks) app.Hooks.freeBookmarks(app);

    if (app.Services) app.Services->PostQuitMessage(0);
}

void HandleDestroy(AppState& app) {
    if (app.WindowDestroyed) return;
    app.WindowDestroyed = true;
    if (app.CommandBarWindow) app.Services->DestroyCommandBar();
    app.CommandBarWindow = false;
    // The panes' fonts belong to the surface, so they are freed (in ShutDown) before it goes.
    ShutDown(app);
    if (app.Surface) app.Services->ReleaseMainSurface();
    app.Surface = nullptr;
}

void DestroyMainWindow(AppState& app) {
    if (!app.MainWindow) return;
    HandleDestroy(app);
    app.MainWindow = false;
    app.Services->DestroyMainWindow();
}
