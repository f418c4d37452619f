#pragma once
// Line layout: breaks a pane's text into its table of lines for the pane's width and fonts.
// Painting, scrolling and the search work only from that table.

#include <cstddef>
#include <cstdint>

#include "core/memory.h"

struct TextPane;
class DrawSurface;
struct DisplayContext;

// One laid-out line. A line whose style has kStyleGap is followed by an empty row of its height.
struct LineEntry {
    std::uint16_t start;           // offset in the text of the line's first stored code
    std::uint16_t length;          // codes drawn as the line's body; 0 for a rule
    std::uint16_t x;               // left edge of the body on the surface
    std::uint16_t firstWordWidth;  // width of the first-word column, 0 when the line has none
    std::uint16_t width;           // width of the body (a rule's length)
    std::uint16_t height;          // row height: tmHeight of the line's font
    std::uint8_t style;            // the record's style byte; kStyleGap only on a last line
};

// Style byte bits.
constexpr std::uint8_t kStyleRuleMask = 0x07;  // all three set: a rule record
constexpr std::uint8_t kStyleRightToLeft = 0x10;
constexpr std::uint8_t kStyleAlignMask = 0x60;
constexpr std::uint8_t kAlignRight = 0x20;
constexpr std::uint8_t kAlignCentre = 0x40;
constexpr std::uint8_t kStyleGap = 0x80;

constexpr bool IsRuleStyle(int style) {
    return (style & kStyleRuleMask) == kStyleRuleMask;
}
constexpr int RowsOf(const LineEntry& line) {
    return (line.style & kStyleGap) ? 2 : 1;
}

// Codes that take room on a line: letters, letter forms, spaces, punctuation and digits. Points and
// unused codes are drawn over the code before them.
constexpr bool HasAdvance(std::uint8_t code) {
    return (code >= 16 && code <= 20) || (code >= 32 && code <= 127);
}

constexpr std::uint8_t kSpaceCode = 32;
constexpr std::uint8_t kHyphenCode = 45;

// LayoutPane results. Callers tell only 0 from the rest.
constexpr int kLayoutOk = 0;
constexpr int kLayoutNoPane = -1;
constexpr int kLayoutNoText = 2;
constexpr int kLayoutBadText = 65532;   // -4 as a 16-bit value
constexpr int kLayoutNoMemory = 65534;  // -2 as a 16-bit value

constexpr std::uint16_t kLineTableStep = 128;

// Lays out a new text of length bytes, which the pane takes over: the text it held before is
// freed first. Without text (nullptr) the pane is left with none and 2 is returned. Records are
// read only within length, so a record that lacks its NUL or runs past the end is cut there.
int LayoutPane(TextPane* pane, Owned<std::uint8_t> text, std::size_t length);

// Lays the pane's own text out again (new width, new fonts). 2 when it has none.
int LayoutPane(TextPane* pane);

// Replaces the table by one with kLineTableStep more entries. When memory runs out it zeroes the
// entry at index, so the table stays terminated, and returns -2.
int GrowLineTable(TextPane* pane, std::uint16_t index);

// Sets maxTopRow, the top row at which the last line stands at the bottom of the pane, and
// returns it; -1 (nothing changed) without a pane, a table, rows or lines.
int ComputeMaxTopRow(TextPane* pane);

struct RunFit {
    std::int32_t count;  // leading codes that fit
    std::int32_t width;  // their width in pixels
};

// Fits codes (up to largestCount, or a 0 code) within limit using a width table. Codes without
// an advance (points, and codes outside 16 to 127) always go with the code before them.
RunFit FitCodes(const std::uint16_t* widths, const std::uint8_t* codes, std::uint32_t limit,
                std::int32_t largestCount);

// FitCodes with the pane's current width table, measuring on the way the codes of the run not
// measured yet (MeasuredWidths) when the fit reaches one: a run whose codes are all measured costs
// no more than FitCodes.
RunFit FitPaneCodes(TextPane* pane, const std::uint8_t* codes, std::uint32_t limit,
                    std::int32_t largestCount);

// The same by measuring the run's display text on the surface.
RunFit FitRun(DrawSurface& surface, DisplayContext& display, const std::uint8_t* codes,
              std::int32_t limit, std::int32_t largestCount);

// Where a record's codes end: the offset of its NUL, or length when the buffer ends first.
std::size_t RecordEnd(const std::uint8_t* text, std::size_t length, std::size_t codesStart);

// One past the last stored code the line shows, so that it holds the offsets from start to this
// end, both inclusive (its end counted, as start + length is for a plain line). A line with a
// first-word column shows that word too: in a right-to-left record it is stored after the body
// and its spaces and runs to the record's end; in a left-to-right one the body follows it.
std::size_t LineShownEnd(const TextPane& pane, const LineEntry& line);
