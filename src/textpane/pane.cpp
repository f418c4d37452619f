/*
 * Creates, frees and reconfigures text panes. CreatePane builds the record in raw memory and, when
 * asked, a line table with room for an end entry. FreePane takes apart what the pane owns, and
 * with freeRecord the record itself. Changing settings remakes each cached font, lays the text out
 * again and repaints; the keeping-top variant notes the top row's code before the layout and
 * scrolls back to it after.
 */
#include "textpane/pane.h"

#include <memory>
#include <new>

#include "textpane/paint.h"
#include "textpane/top_code.h"

namespace {

// A slot list can grow long when fonts keep failing (each failed selection adds a slot), so it is
// released link by link rather than through the slots' own recursive destruction.
void ReleaseSlots(FontSlotList& fonts) {
    while (fonts) fonts = std::move(fonts->next);
}

}  // namespace

PaneHandle CreatePane(DrawSurface* surface, DisplayContext* display, const Rect* rect,
                      const PaneSettings& settings, std::uint16_t capacity) {
    if (!surface || !display) return nullptr;
    void* memory = TryAllocate(sizeof(TextPane));
    if (!memory) return nullptr;
    // The handle owns the record from here on, so every early return frees it through FreePane.
    PaneHandle pane(std::construct_at(static_cast<TextPane*>(memory)));
    pane->surface = surface;
    pane->display = display;
    pane->settings = settings;
    // Without a rect the box stays at its zero defaults.
    if (rect) {
        pane->left = rect->left;
        pane->top = rect->top;
        pane->width = rect->right - rect->left;
        pane->height = rect->bottom - rect->top;
    }
    if (capacity > 0) {
        // One entry more than capacity, for the zero entry that ends the table.
        pane->lines = TryAllocateArray<LineEntry>(std::size_t(capacity) + 1);
        if (pane->lines) {
            // A zeroed first entry makes an empty table read as ended, since painting stops at
            // style 0.
            pane->lines[0] = LineEntry{};
            // lineCapacity stays 0 when the allocation fails.
            pane->lineCapacity = capacity;
        }
    }
    return pane;
}

void FreePane(TextPane* pane, bool freeRecord) {
    if (!pane) return;
    pane->text.reset();
    pane->textLength = 0;
    pane->lines.reset();
    pane->lineCount = 0;
    pane->lineCapacity = 0;
    DeletePaneFonts(pane);
    // widths belonged to a font that has just been deleted.
    pane->widths = nullptr;
    ReleaseSlots(pane->fonts);
    if (freeRecord) {
        // Destroyed in place and then freed, to match the raw allocation in CreatePane.
        std::destroy_at(pane);
        FreeDeleter{}(pane);
    }
}

namespace {

// Takes the settings, makes every font again and lays the text out again.
bool TakeSettings(TextPane* pane, const PaneSettings& settings) {
    pane->settings = settings;
    for (FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        // Each slot keeps its key and gets a new font made from the new settings.
        if (slot->font) pane->surface->DeleteObject(slot->font);
        CreatePaneFont(pane, slot, slot->key);
    }
    return LayoutPane(pane) == kLayoutOk;
}

}  // namespace

int ApplyPaneSettings(TextPane* pane, const PaneSettings* settings) {
    if (!pane) return -1;
    // With no settings the fonts are dropped and nothing is laid out or repainted.
    if (!settings) {
        DeletePaneFonts(pane);
        return 0;
    }
    if (!TakeSettings(pane, *settings)) return 1;
    return PaintPane(pane, true);
}

int ApplyPaneSettingsKeepingTop(TextPane* pane, const PaneSettings* settings) {
    if (!pane || !settings) return ApplyPaneSettings(pane, settings);
    // Taken before the layout, which breaks the lines elsewhere.
    const std::optional<std::uint16_t> code = TopCode(*pane);
    if (!TakeSettings(pane, *settings)) return 1;
    if (code) ScrollToCode(pane, *code);
    return PaintPane(pane, true);
}
