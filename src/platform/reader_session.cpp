/*
 * Builds one reader run: the program-wide state feeds the window events, those the window
 * services, which then get the index, search, font, About and verse dialogs, with the message
 * boxes and hooks installed alongside. Run hands StartUp a loop that calls beforeLoop, then the
 * event loop.
 */
#include "platform/reader_session.h"

#include "app/event_codes.h"
#include "app/startup.h"
#include "index/index_dialog.h"
#include "platform/article_print.h"
#include "platform/index_dialog_window.h"
#include "platform/reader_dialogs.h"
#include "platform/search_dialog.h"
#include "platform/verse_dialog.h"
#include "search/search_next.h"

ReaderSession::ReaderSession(QtWindowServicesOptions options)
    : app_(std::make_unique<AppState>()),
      events_(*app_),
      services_(events_, options),
      boxes_([this] { return static_cast<QWidget*>(services_.Window()); }) {
    InstallIndexHooks(app_->Hooks);
    services_.RegisterDialog(
        kDialogIndex, [this](QWidget* owner, std::int32_t lesson, PaneSettings* settings) {
            // The lesson arrives as RunDialog's param, narrowed to 16 bits; without passed
            // settings the dialog edits the program-wide pane settings.
            return std::int32_t{RunIndexDialog(owner, *app_, static_cast<std::uint16_t>(lesson),
                                               settings ? *settings : app_->PaneSettings)};
        });
    SetMessageBoxService(&boxes_);
    InstallSearchHooks(*app_);
    services_.RegisterDialog(kDialogSearch, [this](QWidget* owner, std::int32_t, PaneSettings*) {
        return RunSearchDialog(*app_, owner);
    });
    RegisterFontAndAboutDialogs(services_, *app_);
    services_.RegisterDialog(kDialogVerse, [this](QWidget* owner, std::int32_t, PaneSettings*) {
        return RunVerseDialog(*app_, owner);
    });
    InstallPrintHooks(*app_, [this] { return static_cast<QWidget*>(services_.Window()); });
}

ReaderSession::~ReaderSession() {
    // Cleared here because boxes_ is destroyed with the session, so the installed service never
    // outlives it.
    SetMessageBoxService(nullptr);
}

int ReaderSession::Run(const std::function<void()>& beforeLoop) {
    return StartUp(*app_, services_, kShowNormal, [&] {
        if (beforeLoop) beforeLoop();
        return services_.RunEventLoop();
    });
}
