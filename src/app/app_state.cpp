#include "app/app_state.h"

#include "content/chunk.h"
#include "settings/flags.h"

TextPane* KeyPane(AppState& app) {
    return app.ActivePane ? app.ActivePane : app.TopPane.get();
}

Owned<std::uint8_t> LoadAppChunk(const AppState& app, int n, std::size_t* length) {
    const ResourceTable& table = app.Resources ? *app.Resources : kProgramResources;
    int result = 0;
    Owned<std::uint8_t> text = LoadChunkFrom(table, n, &result);
    if (!text) return text;
    // The text length U is the second word of the payload, after the 6-byte chunk header and the
    // packed length; the text itself holds NULs between its records.
    const RawResource* resource =
        FindRawResource(table, static_cast<std::uint16_t>(n + kResourceIdBase));
    const std::uint8_t* payload = resource->data + kChunkHeaderSize;
    *length = std::size_t{payload[2]} << 8 | payload[3];
    return text;
}

void SyncDisplayOptions(AppState& app) {
    app.Display.options.layout = app.PaneSettings.FontAsciiBase;
    app.Display.options.reverse = IsReversed(app.Flags);
}
