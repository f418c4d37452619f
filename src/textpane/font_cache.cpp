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

// The widest advance a table holds: the two values above it are marks.
constexpr std::int32_t kWidestAdvance = kUnmeasuredWidth - 1;

// Puts a table in use: the points are 0 wide (drawn over their letter, they never take room of
// their own) and every other code waits for its first need.
void OpenWidthTable(TextPane* pane, FontSlot& slot) {
    for (int code = kFirstMappedCode; code < kFirstMappedCode + kWidthTableSize; ++code) {
        slot.widths[code - kFirstMappedCode] =
            HasAdvance(std::uint8_t(code)) ? kUnmeasuredWidth : std::uint16_t(0);
    }
    slot.layout = pane->display->options.layout;
}

// The advance of one code in the font selected on the surface, in the table's layout.
std::uint16_t MeasureCode(TextPane* pane, const FontSlot& slot, std::uint8_t code) {
    const DisplayOptions options{slot.layout, false, false};
    const char16_t unit = MeasuredUnit(GlyphUnitsOf(code, options.layout));
    const char16_t shown = MeasuredUnit(ShownGlyphUnitsOf(code, options));
    const TextExtent extent =
        pane->surface->GetTextExtentExPointAs(&unit, &shown, 1, kWidthProbeLimit);
    return std::uint16_t(std::clamp(extent.width, 0, kWidestAdvance));
}

FontSlot* SlotOfTable(TextPane* pane, const std::uint16_t* widths) {
    for (FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->widths == widths) return slot;
    }
    return nullptr;
}

}  // namespace

void FontSlotDeleter::operator()(FontSlot* slot) const noexcept {
    std::destroy_at(slot);
    FreeDeleter{}(slot);
}

bool IsUnmeasured(const FontSlot& slot) {
    return IsUnmeasuredTable(slot.widths);
}

bool IsUnmeasuredTable(const std::uint16_t* widths) {
    return widths[0] == kUnmeasuredMark || widths[1] == kUnmeasuredMarkSecond;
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
    if (force || IsUnmeasured(*slot)) OpenWidthTable(pane, *slot);
}

const std::uint16_t* MeasuredWidths(TextPane* pane, const std::uint8_t* codes, std::int32_t count) {
    if (!pane || !pane->widths) return nullptr;
    FontSlot* slot = SlotOfTable(pane, pane->widths);
    if (!slot) return pane->widths;
    // A table whose font was made again and not selected since holds nothing of the new font.
    if (IsUnmeasured(*slot)) OpenWidthTable(pane, *slot);
    DrawSurface& surface = *pane->surface;
    bool selected = false;
    FontHandle kept;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t code = codes[i];
        if (!HasAdvance(code)) continue;
        std::uint16_t& width = slot->widths[code - kFirstMappedCode];
        if (width != kUnmeasuredWidth) continue;
        if (!selected) {
            // The font selected now may be another (a style whose font could not be made keeps
            // the table selected before; callers restore their own font after laying out).
            selected = true;
            // A table whose font was deleted measures in the font selected now.
            if (slot->font) kept = surface.SelectObject(slot->font);
        }
        width = MeasureCode(pane, *slot, code);
    }
    if (kept && kept != slot->font) surface.SelectObject(kept);
    return pane->widths;
}

void DeletePaneFonts(TextPane* pane) {
    if (!pane) return;
    for (FontSlot* slot = pane->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->font) pane->surface->DeleteObject(slot->font);
        slot->font = FontHandle{};
    }
}
