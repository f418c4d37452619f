// The reader's entry point. Until the main window exists this is the smallest whole run: load the
// settings, load and check every chunk of the book, and end through the ordered save.

#include <cstdio>

#include "app/save_settings.h"
#include "content/chunk.h"
#include "settings/load_settings.h"
#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "settings/sqlite_store.h"

namespace {

constexpr int kArticleChunks = 48;

PersistedValues values;
bool shutDown = false;

void ShutDown() {
    if (shutDown) return;  // the out-of-memory path and the normal end may both get here
    shutDown = true;
    SaveSettings(values, {});
}

}  // namespace

int main() {
    SetCurrentSettingsStore(OpenUserSettingsStore());
    SetOutOfMemoryHandler([] {
        std::fprintf(stderr, "There is not enough memory, aborting\n");
        ShutDown();
    });
    const std::int32_t gutter = ReadNumber(MakerKey, kSurroundingGutterValue, 0);
    LoadSettings(values);
    std::printf(
        "settings: Lesson %u, Flags 0x%08X, BottomSection %d, FontAsciiBase %d, gutter %d\n",
        values.Lesson, values.Flags, values.BottomSection, values.PaneSettings.FontAsciiBase,
        gutter);

    std::size_t chunks = 0, bytes = 0, failures = 0;
    for (int n = 1; n <= kArticleChunks + 1; ++n) {
        const int chunk = n <= kArticleChunks ? n : kIndexChunk;
        int result = 0;
        ChunkText text = LoadChunk(chunk, &result);
        if (!text) {
            std::fprintf(stderr, "chunk %d: failed with code %d\n", chunk, result);
            ++failures;
            continue;
        }
        ++chunks;
        const RawResource* r =
            FindRawResource(kProgramResources, static_cast<std::uint16_t>(chunk + kResourceIdBase));
        bytes += std::size_t{r->data[8]} << 8 | r->data[9];
    }
    std::printf("book: %zu chunks loaded, %zu bytes of text, %zu failed\n", chunks, bytes,
                failures);

    ShutDown();
    std::printf("settings saved to the per-user store\n");
    return failures == 0 ? 0 : 1;
}
