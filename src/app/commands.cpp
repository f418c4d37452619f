#include "app/commands.h"

#include "about/update_check.h"
#include "app/event_codes.h"
#include "app/history.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/open_address.h"
#include "app/startup.h"
#include "settings/flags.h"

namespace {

void RunHook(AppState& app, const std::function<void(AppState&)>& hook) {
    if (hook) hook(app);
}

bool IsBottomCommand(std::uint32_t command) {
    switch (command) {
        case kCmdBottomNone:
        case kCmdBottomHalf:
        case kCmdBottomThird:
        case kCmdBottomQuarter:
        case kCmdBottomTwoThirds:
        case kCmdBottomThreeQuarters:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HandleCommand(AppState& app, std::uint32_t command) {
    WindowServices& services = *app.Services;
    switch (command) {
        case kCmdAbout:
            services.RunDialog(kDialogAbout, 0, nullptr);
            return true;
        case kCmdCheckForUpdates:
            CheckForUpdates(
                [&services](const char16_t* address) { OpenAddressOrShowIt(services, address); });
            return true;
        case kCmdChooseArticle:
        case kCmdChooseArticleHidden:
            ChooseFromIndex(app);
            return true;
        case kCmdFont:
            if (RunFontChooser(app) == kDialogOk) ApplySettingsKeepingPlace(app);
            return true;
        case kCmdReverse:
            ToggleReverse(app);
            return true;
        case kCmdPoints:
            TogglePoints(app);
            return true;
        case kCmdNight:
            ToggleNight(app);
            return true;
        case kCmdExit:
            DestroyMainWindow(app);
            return true;
        case kCmdBookmark:
            RunHook(app, app.Hooks.toggleBookmark);
            RunHook(app, app.Hooks.updateBookmarkCheck);
            return true;
        case kCmdPreviousArticle:
            StepLesson(app, WindowHandle::MainWindow, kPreviousArticle);
            return true;
        case kCmdNextArticle:
            StepLesson(app, WindowHandle::MainWindow, kNextArticle);
            return true;
        case kCmdSearch:
            services.RunDialog(kDialogSearch, 0, nullptr);
            return true;
        case kCmdSearchAgain:
            RunHook(app, app.Hooks.searchNext);
            return true;
        case kCmdBack:
            GoBack(app);
            return true;
        case kCmdForward:
            GoForward(app);
            return true;
        case kCmdGoToVerse:
            services.RunDialog(kDialogVerse, 0, nullptr);
            return true;
        case kCmdExportPdf:
            RunHook(app, app.Hooks.exportPdf);
            return true;
        case kCmdPrint:
            RunHook(app, app.Hooks.printArticle);
            return true;
        default:
            break;
    }
    if (!IsBottomCommand(command)) return false;
    SetBottomFraction(app, static_cast<std::int32_t>(command - kCmdBottomBase));
    return true;
}

int SetMenuCheck(AppState& app, bool force, std::uint32_t item, bool state) {
    WindowServices& services = *app.Services;
    const bool checked = force ? state : !services.IsMenuItemChecked(item);
    services.CheckMenuItem(item, checked);
    return checked ? 1 : 0;
}

void ToggleReverse(AppState& app) {
    if (SetMenuCheck(app, false, kCmdReverse, false))
        app.Flags |= kFlagReverse;
    else
        app.Flags &= ~kFlagReverse;
    SyncDisplayOptions(app);
    // The stored codes are in display order already; only their drawing changes.
    RepaintPanes(app, kRepaintWindow);
}

void TogglePoints(AppState& app) {
    app.ShowPoints = SetMenuCheck(app, false, kCmdPoints, false) != 0;
    SyncDisplayOptions(app);
    // Points have no advance, so the lines stay as they are; only their drawing changes.
    RepaintPanes(app, kRepaintWindow);
}

void ToggleNight(AppState& app) {
    app.Night = SetMenuCheck(app, false, kCmdNight, false);
    SyncDisplayOptions(app);
    app.Services->UseColours(app.Display.colours);
    // Only colours change: the lines stay, everything is drawn again on the new paper.
    RepaintPanes(app, kRepaintWindow);
}

void SetBottomFraction(AppState& app, std::int32_t code) {
    if (code == app.BottomSection) return;
    app.BottomSection = code;
    // A hidden lower pane cannot stay the one the keys page.
    if (code == kBottomSectionNone && app.ActivePane && app.ActivePane == app.BottomPane.get())
        SetActivePane(app, app.TopPane.get());
    RelayoutPanes(app, kRememberedSize);
    RepaintPanes(app, kRepaintFraction);
    app.Services->CheckMenuRadioItem(kCmdBottomFirst, kCmdBottomLast,
                                     static_cast<std::uint32_t>(code) + kCmdBottomBase);
}

void ChooseFromIndex(AppState& app) {
    const std::uint16_t current = app.Lesson;
    const auto chosen = static_cast<std::uint16_t>(
        app.Services->RunDialog(kDialogIndex, current, &app.PaneSettings) & 0xFFFF);
    if (chosen == 0 || chosen == current) return;
    const ReadingPlace before = CurrentPlace(app);
    GoToLesson(app, WindowHandle::MainWindow, chosen);
    RecordJump(app, before);
}

std::int32_t RunFontChooser(AppState& app) {
    const std::int32_t result = app.Services->RunDialog(kDialogFont, 0, &app.PaneSettings);
    // The size OK commits is the one the zoom keys go back to.
    if (result == kDialogOk) app.ChosenFontSize = app.PaneSettings.fontSize;
    return result;
}

namespace {

void ApplySettings(AppState& app, int (*apply)(TextPane*, const PaneSettings*)) {
    // The layout chosen may differ: the panes' text conversion must follow before they redraw.
    SyncDisplayOptions(app);
    apply(app.TopPane.get(), &app.PaneSettings);
    apply(app.BottomPane.get(), &app.PaneSettings);
    // The texts were laid out again in other rows: the bars' ranges follow, or the thumb at its
    // end would stand for a row that is no longer the last.
    UpdateScrollBars(app);
}

}  // namespace

void ApplySettingsToPanes(AppState& app) {
    ApplySettings(app, ApplyPaneSettings);
}

void ApplySettingsKeepingPlace(AppState& app) {
    ApplySettings(app, ApplyPaneSettingsKeepingTop);
}
