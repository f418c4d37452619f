#include "textpane/font_cache.h"

#include <algorithm>
#include <memory>

#include "textpane/char_tables.h"
#include "textpane/pane.h"
#include "textpane/pane_glyphs.h"

namespace {

constexpr std::uint8_t kKeyLarge = 0x04;
constexpr std::uint8_t kKeySmall = 0x02;
constexpr std::uint8_t kKeyBold = 0x08;
constexpr std::int32_t kWidthProbeLimit = 0x7FFF;

FontSlot* FirstSlotWithKey(TextPane* pane, std::uint8_t key) {
    for (FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->key == key) return slot;
    }
    return nullptr;
}

FontSlot* SlotHoldingFont(TextPane* pane, FontHandle font) {
    for (FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->font == font) return slot;
    }
    return nullptr;
}

void MarkUnmeasured(FontSlot& slot) {
    slot.widths[0] = kUnmeasuredMark;
    slot.widths[1] = kUnmeasuredMarkSecond;
}

// One display character stands for each code when measuring: the letter of a point-and-letter
// pair, so such a code takes the letter's width.
char16_t MeasuredUnit(const GlyphUnits& units) {
    return units.second != 0 ? units.second : units.first;
}

void FillWidthTable(TextPane* pane, FontSlot& slot) {
    DisplayOptions options = pane->display->options;
    options.pointsHidden = false;
    for (int code = kFirstMappedCode; code < kFirstMappedCode + kWidthTableSize; ++code) {
        // Points are drawn over their letter and never take room of their own.
        if (!HasAdvance(std::uint8_t(code))) {
            slot.widths[code - kFirstMappedCode] = 0;
            continue;
        }
        const char16_t unit = MeasuredUnit(GlyphUnitsOf(std::uint8_t(code), options.layout));
        const char16_t shown = MeasuredUnit(ShownGlyphUnitsOf(std::uint8_t(code), options));
        const TextExtent extent =
            pane->surface->GetTextExtentExPointAs(&unit, &shown, 1, kWidthProbeLimit);
        slot.widths[code - kFirstMappedCode] = std::uint16_t(std::max(extent.width, 0));
    }
}

}  // namespace

void FontSlotDeleter::operator()(FontSlot* slot) const noexcept {
    std::destroy_at(slot);
    FreeDeleter{}(slot);
}

bool IsUnmeasured(const FontSlot& slot) {
    return slot.widths[0] == kUnmeasuredMark || slot.widths[1] == kUnmeasuredMarkSecond;
}

std::int32_t PaneFontHeight(std::int32_t fontSize, std::uint8_t key) {
    if (key & kKeyLarge) return fontSize != 0 ? fontSize * 5 / 4 : 20;
    if (key & kKeySmall) return fontSize != 0 ? fontSize * 6 / 8 : 14;
    return fontSize;
}

void CreatePaneFont(TextPane* pane, FontSlot* slot, std::uint8_t key) {
    FontRequest request{};
    std::copy(std::begin(pane->settings.faceName), std::end(pane->settings.faceName),
              request.faceName);
    request.faceName[kFaceNameUnits - 1] = 0;
    request.height = PaneFontHeight(pane->settings.fontSize, key);
    request.weight = (key & kKeyBold) ? kFontWeightBold : kFontWeightNormal;
    request.charSet = kDefaultCharset;
    slot->font = pane->surface->CreateFontIndirect(request);
    MarkUnmeasured(*slot);
}

FontHandle AddFontSlot(TextPane* pane, std::uint8_t key) {
    // A slot that cannot be allocated is not added: the style is then drawn in the font selected
    // before, as when the surface cannot make the font.
    void* memory = TryAllocate(sizeof(FontSlot));
    if (!memory) return FontHandle{};
    FontSlotList slot(std::construct_at(static_cast<FontSlot*>(memory)));
    slot->key = key;
    CreatePaneFont(pane, slot.get(), key);
    slot->next = std::move(pane->fonts);
    pane->fonts = std::move(slot);
    return pane->fonts->font;
}

FontHandle SelectStyle(TextPane* pane, int style) {
    if (!pane) return FontHandle{};
    const std::uint8_t key = StyleKey(style);
    FontSlot* slot = FirstSlotWithKey(pane, key);
    bool isNew = false;
    FontHandle font = slot ? slot->font : FontHandle{};
    if (!font) {
        font = AddFontSlot(pane, key);
        isNew = true;
    }
    if (style & kStyleColourMask) {
        const bool title = (key & (kKeyLarge | kKeyBold)) == (kKeyLarge | kKeyBold);
        const Palette& colours = pane->display ? pane->display->colours : kDayPalette;
        pane->surface->SetTextColor(title ? colours.title : colours.text);
    }
    const FontHandle previous = pane->surface->SelectObject(font);
    MeasureGlyphs(pane, font, isNew);
    return previous;
}

void MeasureGlyphs(TextPane* pane, FontHandle font, bool force) {
    if (!pane || !font) return;
    FontSlot* slot = SlotHoldingFont(pane, font);
    if (!slot) return;
    pane->widths = slot->widths;
    if (force || IsUnmeasured(*slot)) FillWidthTable(pane, *slot);
}

void DeletePaneFonts(TextPane* pane) {
    if (!pane) return;
    for (FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->font) pane->surface->DeleteObject(slot->font);
        slot->font = FontHandle{};
    }
}
