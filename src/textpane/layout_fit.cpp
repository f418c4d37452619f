// Fitting runs of codes into a width, finding where a record ends and how far a line reaches.
#include <algorithm>
#include <cstring>

#include "textpane/char_tables.h"
#include "textpane/draw_surface.h"
#include "textpane/font_cache.h"
#include "textpane/layout.h"
#include "textpane/pane.h"
#include "textpane/pane_display.h"
#include "textpane/pane_glyphs.h"

std::size_t RecordEnd(const std::uint8_t* text, std::size_t length, std::size_t codesStart) {
    if (codesStart >= length) return length;
    const void* nul = std::memchr(text + codesStart, 0, length - codesStart);
    return nul ? std::size_t(static_cast<const std::uint8_t*>(nul) - text) : length;
}

std::size_t LineShownEnd(const TextPane& pane, const LineEntry& line) {
    const std::size_t bodyEnd = std::size_t(line.start) + line.length;
    if (line.firstWordWidth == 0 || !pane.text) return bodyEnd;
    const std::uint8_t* text = pane.text.get();
    const std::size_t length = pane.textLength;
    if (line.style & kStyleRightToLeft) return std::max(RecordEnd(text, length, bodyEnd), bodyEnd);
    std::size_t body = line.start;
    while (body < length && text[body] != 0 && text[body] != kSpaceCode) ++body;
    while (body < length && text[body] == kSpaceCode) ++body;
    return body + line.length;
}

RunFit FitCodes(const std::uint16_t* widths, const std::uint8_t* codes, std::uint32_t limit,
                std::int32_t largestCount) {
    if (!widths) return RunFit{largestCount, 0};
    std::uint32_t sum = 0;
    std::int32_t count = 0;
    for (; count < largestCount; ++count) {
        const std::uint8_t code = codes[count];
        if (code == 0) break;
        if (HasAdvance(code)) {
            const std::uint32_t next = sum + widths[code - kFirstMappedCode];
            if (next > limit) break;
            sum = next;
        }
    }
    return RunFit{count, std::int32_t(sum)};
}

RunFit FitPaneCodes(TextPane* pane, const std::uint8_t* codes, std::uint32_t limit,
                    std::int32_t largestCount) {
    const std::uint16_t* widths = pane->widths;
    if (!widths) return FitCodes(widths, codes, limit, largestCount);
    // An entry not measured yet is wider than any limit below it, so the fit stops right before
    // the first such code it reaches; the run's codes from there on are then measured and the run
    // fitted again. A larger limit could pass over one, and a table not in use yet holds nothing
    // of its font: the whole run is measured first.
    if (limit >= kUnmeasuredWidth || IsUnmeasuredTable(widths)) {
        return FitCodes(MeasuredWidths(pane, codes, largestCount), codes, limit, largestCount);
    }
    const RunFit fit = FitCodes(widths, codes, limit, largestCount);
    if (fit.count >= largestCount) return fit;
    const std::uint8_t stop = codes[fit.count];
    if (!HasAdvance(stop) || widths[stop - kFirstMappedCode] != kUnmeasuredWidth) return fit;
    MeasuredWidths(pane, codes + fit.count, largestCount - fit.count);
    return FitCodes(widths, codes, limit, largestCount);
}

RunFit FitRun(DrawSurface& surface, DisplayContext& display, const std::uint8_t* codes,
              std::int32_t limit, std::int32_t largestCount) {
    if (largestCount <= 0) return RunFit{0, 0};
    std::int32_t converted = 0;
    while (converted < largestCount && codes[converted] != 0) ++converted;
    // Measured in code order, unreversed, so that the leading characters that fit are the run's
    // first codes whatever the Reverse option says; and with the points, so that hiding them
    // leaves every line where it was.
    DisplayOptions measuring = display.options;
    measuring.reverse = false;
    measuring.pointsHidden = false;
    std::int32_t extra = 0;
    const char16_t* units = ToDisplayText(codes, converted, display.conversion, &extra, measuring);
    if (!units) return RunFit{0, 0};
    const std::int32_t unitCount = converted + extra;
    const char16_t* shown = ToShownText(codes, converted, display.shownAs, measuring);
    const TextExtent all = surface.GetTextExtentExPointAs(units, shown, unitCount, limit);

    // The surface counts display units; a code may give two units or none, so the fit is mapped
    // back to whole codes (a pair only when both its units fit).
    std::int32_t count = 0;
    std::int32_t unitsTaken = 0;
    for (; count < converted; ++count) {
        const int n = DisplayUnitCount(codes[count], measuring.layout);
        if (unitsTaken + n > all.fit) break;
        unitsTaken += n;
    }
    if (unitsTaken == unitCount) return RunFit{count, all.width};
    const TextExtent taken = surface.GetTextExtentExPointAs(units, shown, unitsTaken, limit);
    return RunFit{count, taken.width};
}
