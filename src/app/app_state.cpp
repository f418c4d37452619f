/*
 * Small helpers over AppState: choosing which pane the keys page and its scroll bar, loading
 * chunks from the current resource table, and copying the persisted choices into the display
 * options both panes share.
 */
#include "app/app_state.h"

#include "content/chunk.h"
#include "settings/flags.h"

TextPane* KeyPane(AppState& app) {
    return app.ActivePane ? app.ActivePane : app.TopPane.get();
}

void SetActivePane(AppState& app, TextPane* pane) {
    app.ActivePane = pane;
    // Any pane other than BottomPane, including none, gets the top scroll bar.
    app.ActiveScrollBar = pane == app.BottomPane.get() ? app.BottomScrollBar : app.TopScrollBar;
}

Owned<std::uint8_t> LoadAppChunk(const AppState& app, int n, std::size_t* length) {
    const ResourceTable& table = app.Resources ? *app.Resources : kProgramResources;
    // The loader's result code is dropped here; a missing chunk shows only as an empty return.
    int result = 0;
    return LoadChunkFrom(table, n, &result, length);
}

void SyncDisplayOptions(AppState& app) {
    app.Display.options.layout = app.PaneSettings.FontAsciiBase;
    app.Display.options.reverse = IsReversed(app.Flags);
    app.Display.options.pointsHidden = !app.ShowPoints;
    app.Display.colours = PaletteFor(app.Night != 0);
}
