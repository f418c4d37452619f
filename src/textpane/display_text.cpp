/*
 * Converts runs of stored codes into NUL-terminated UTF-16 display text through DrawnGlyphUnitsOf,
 * either into a shared ConversionBuffer or into a newly owned array, and then reverses the units
 * under the Reverse option. ToShownText walks the same codes in the same way, so its units line up
 * with the display text's unit for unit. Reversal builds a mirrored copy before writing anything
 * back, so a failure leaves the text as it was.
 */
#include "textpane/display_text.h"

#include "textpane/char_tables.h"
#include "textpane/pane_glyphs.h"

namespace {

// Writes the display units of the codes into out (room for 2n + 2 units), ends them with a 0 and
// returns how many units were written.
std::int32_t WriteDisplayUnits(const std::uint8_t* codes, std::int32_t n, char16_t* out,
                               std::int32_t* extra, const DisplayOptions& options) {
    std::int32_t written = 0;
    std::int32_t extraCount = 0;
    for (std::int32_t i = 0; i < n && codes[i] != 0; ++i) {
        const GlyphUnits units = DrawnGlyphUnitsOf(codes[i], options);
        // A code with no drawn units, such as a point while points are hidden, writes nothing and
        // lowers extra by one.
        if (units.first == 0) {
            --extraCount;
            continue;
        }
        out[written++] = units.first;
        if (units.second != 0) {
            out[written++] = units.second;
            // For example, three codes giving 1, 2 and 0 units write 3 units, and extra ends at 0.
            ++extraCount;
        }
    }
    // The 2n + 2 room covers two units for each code plus this terminator.
    out[written] = 0;
    if (extra) *extra = extraCount;
    return written;
}

void ReverseWhenAsked(char16_t* text, std::int32_t n, std::int32_t written,
                      const DisplayOptions& options) {
    if (n > 0 && options.layout != kLayoutNeverReversed && options.reverse) {
        ReverseDisplayText(text, written);
    }
}

std::size_t UnitsFor(std::int32_t n) {
    return 2 * std::size_t(n) + 2;
}

// The buffer's units with room for n codes, or nothing when memory runs out.
char16_t* RoomFor(ConversionBuffer& buffer, std::int32_t n) {
    // Capacity counts codes, so a later, shorter run reuses the units. The old units are replaced
    // only once the larger array has been allocated.
    if (!buffer.units || buffer.capacity < n) {
        Owned<char16_t> grown = TryAllocateArray<char16_t>(UnitsFor(n));
        if (!grown) return nullptr;
        buffer.units = std::move(grown);
        buffer.capacity = n;
    }
    return buffer.units.get();
}

}  // namespace

char16_t* ToDisplayText(const std::uint8_t* codes, std::int32_t n, ConversionBuffer& buffer,
                        std::int32_t* extra, const DisplayOptions& options) {
    if (extra) *extra = 0;
    // A negative count is an empty run, which writes only the terminator.
    if (n < 0) n = 0;
    char16_t* out = RoomFor(buffer, n);
    if (!out) return nullptr;
    const std::int32_t written = WriteDisplayUnits(codes, n, out, extra, options);
    ReverseWhenAsked(out, n, written, options);
    return out;
}

char16_t* ToShownText(const std::uint8_t* codes, std::int32_t n, ConversionBuffer& buffer,
                      const DisplayOptions& options) {
    // Of the layouts, only 128 gets shown text here.
    if (options.layout != kLayout128Base) return nullptr;
    if (n < 0) n = 0;
    char16_t* out = RoomFor(buffer, n);
    if (!out) return nullptr;
    std::int32_t written = 0;
    for (std::int32_t i = 0; i < n && codes[i] != 0; ++i) {
        const GlyphUnits units = DrawnGlyphUnitsOf(codes[i], options);
        // This skips exactly the codes that WriteDisplayUnits skips, and takes a second shown unit
        // only where the drawn code has two, which keeps both texts in step.
        if (units.first == 0) continue;
        const GlyphUnits shown = ShownGlyphUnitsOf(codes[i], options);
        out[written++] = shown.first;
        if (units.second != 0) out[written++] = shown.second;
    }
    out[written] = 0;
    // Turned round as the display text is, or not given at all: out of step it would mislead.
    if (options.reverse && written > 0 && ReverseDisplayText(out, written) != 0) return nullptr;
    return out;
}

Owned<char16_t> ToDisplayText(const std::uint8_t* codes, std::int32_t n, std::int32_t* extra,
                              const DisplayOptions& options) {
    if (extra) *extra = 0;
    if (n < 0) n = 0;
    Owned<char16_t> out = TryAllocateArray<char16_t>(UnitsFor(n));
    // An empty Owned tells the caller that memory ran out.
    if (!out) return out;
    const std::int32_t written = WriteDisplayUnits(codes, n, out.get(), extra, options);
    ReverseWhenAsked(out.get(), n, written, options);
    return out;
}

char16_t MirroredBracket(char16_t unit) {
    switch (unit) {
        case u'(':
            return u')';
        case u')':
            return u'(';
        case u'[':
            return u']';
        case u']':
            return u'[';
        case u'{':
            return u'}';
        case u'}':
            return u'{';
        default:
            return unit;
    }
}

int ReverseDisplayText(char16_t* text, std::int32_t count) {
    if (count <= 0) return 0;
    // The reversed copy is built first, so if no working memory is available the text is left
    // untouched and 1 is returned.
    Owned<char16_t> work = TryAllocateArray<char16_t>(std::size_t(count));
    if (!work) return 1;
    for (std::int32_t i = 0; i < count; ++i) work[i] = MirroredBracket(text[count - 1 - i]);
    for (std::int32_t i = 0; i < count; ++i) text[i] = work[i];
    return 0;
}
