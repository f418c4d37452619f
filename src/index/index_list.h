#pragma once
// The index as a tree list: the records broken into display lines for the list's width and the
// user's font, each line shown or hidden and, for headings, expanded or collapsed. Rebuilt on
// every resize; answers where a tap falls, expands and collapses sections, and makes the current
// lesson's entry shown. Painting and scrolling are in index_paint.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "index/index_records.h"
#include "settings/pane_settings.h"
#include "textpane/draw_surface.h"
#include "textpane/font_cache.h"
#include "textpane/pane_display.h"

inline constexpr std::int32_t kIndentStep = 13;       // pixels per level
inline constexpr std::uint16_t kIndexLineStep = 128;  // the table grows by this many lines
inline constexpr std::uint16_t kIndexStartLines = 100;
inline constexpr std::int32_t kBoxSize = 9;    // the boxes are 9 x 9
inline constexpr std::int32_t kBoxGap = 4;     // between a line's text and its box
inline constexpr std::int32_t kBoxReach = 13;  // a tap this far right of the text hits the box

// HitTestIndex: the tap fell below the last line.
inline constexpr std::int32_t kHitBelowLines = INT32_MIN;

// The three box pictures: collapsed heading, expanded heading, entry.
enum IndexBox { kBoxPlus = 0, kBoxMinus = 1, kBoxPage = 2 };
using IndexBoxBitmaps = std::array<const Bitmap*, 3>;

// One laid-out line.
struct IndexLine {
    std::uint16_t offset;  // of the line's first byte in the list's buffer
    std::uint16_t length;  // bytes on the line
    std::uint16_t x;       // left edge of the text
    std::uint16_t width;   // of the text in pixels
    std::uint16_t height;  // tmHeight of the font of the record's style key
    std::uint16_t id;      // the record's id
    std::uint8_t flags;    // the record's flags; 0x80 and 0x40 change at run time
};

inline constexpr std::size_t kNoIndexFocus = static_cast<std::size_t>(-1);

struct IndexList {
    Owned<IndexLine> lines;             // lineCount lines, then an all-zero end line
    DrawSurface* surface = nullptr;     // not owned: fonts, measuring and painting
    DisplayContext* display = nullptr;  // not owned: the conversion buffer and layout in force
    IndexRecords data;                  // the records the lines point into; owned
    std::int32_t drawnCount = 0;        // lines drawn by the last paint: the page size
    PaneSettings settings{};
    FontSlotList fonts;  // one font per style key, newest first (the width tables are unused)
    IndexBoxBitmaps boxes{};
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t topLine = 0;  // shown lines above the first drawn line
    std::uint16_t shownCount = 0;
    std::uint16_t lineCount = 0;
    std::uint16_t capacity = 0;  // lines the table has room for, the end line not counted
    std::uint16_t maxTop = 0;
    // The record whose item has the keyboard focus (index_focus.h), or kNoIndexFocus.
    std::size_t focusRecord = kNoIndexFocus;
};

void DestroyIndexList(IndexList* list, bool freeRecord);

struct IndexListDeleter {
    void operator()(IndexList* list) const noexcept { DestroyIndexList(list, true); }
};
using IndexListHandle = std::unique_ptr<IndexList, IndexListDeleter>;

// {id, expanded bit (0 or 0x40)} pairs, ended by an id of 0.
struct ExpansionPair {
    std::uint16_t id;
    std::uint16_t expanded;
};
using ExpansionSnapshot = Owned<ExpansionPair>;

// LayoutIndexList results.
inline constexpr int kIndexLaidOut = 0;
inline constexpr int kIndexNoBuffer = 2;
inline constexpr int kIndexNoList = -1;
inline constexpr int kIndexNoMemory = -2;
inline constexpr int kIndexEmpty = -4;

// A new list on the surface, or none without a surface or display or when memory runs out. rect
// (left, top, right, bottom) may be none. With capacity above 0 a table of that many lines is made
// now; if that fails the first layout makes one.
IndexListHandle CreateIndexList(DrawSurface* surface, DisplayContext* display, const Rect* rect,
                                const PaneSettings& settings, std::uint16_t capacity);

// Breaks the records into lines: reading order, wrapping at spaces (inside a word only when the
// word alone is too wide, and one character per line when not even one fits), right-aligned with
// level x 13 pixels of indent. The list takes the buffer on success; with replace its previous
// buffer is freed. Results above. An empty index (-4) leaves the old lines as they were.
int LayoutIndexList(IndexList* list, IndexRecords records, bool replace);

// New size, then a layout of the list's own buffer.
int ResizeIndexList(IndexList* list, std::int32_t width, std::int32_t height);

// Room for 128 more lines. On failure an end line is written at index and -2 returned.
int GrowIndexLines(IndexList* list, std::uint16_t index);

// Selects the font of the style key (arg & 0x1F), making it on first use, and with 0x100 in arg
// the key's text colour too. Returns the font selected before.
FontHandle SelectIndexFont(IndexList* list, int arg);
inline constexpr int kIndexSetColour = 0x100;

// The largest useful topLine: with it the last shown line is drawn at the bottom of a full page.
// -1 (maxTop unchanged) without a list, a table, a shown line or any line.
int ComputeMaxTop(IndexList* list);

// Index of the first drawn line: after topLine shown lines (or the end line).
std::uint16_t FirstDrawnLine(const IndexList& list);

// Shows the lines of the run of equal id from line on, moving by step (+1 or -1); a heading shown
// this way shows collapsed.
void RevealRun(IndexList* list, std::uint16_t line, int step);

// Makes the lesson's first entry shown, with the record after it and the headings above it.
void RevealLesson(IndexList* list, std::uint16_t lesson);

// What is shown and expanded, to be given back after a relayout. Nothing when nothing is shown.
ExpansionSnapshot SaveIndexExpansion(const IndexList* list);
// Shows again what the snapshot names (it only adds). -1 without list, buffer, table or snapshot.
int RestoreIndexExpansion(IndexList* list, const ExpansionPair* snapshot);

// A tap at (x, y): above 0 the lesson chosen; 0 nothing; below 0 a section toggled (-number) or,
// kHitBelowLines, the tap fell below the last line.
std::int32_t HitTestIndex(IndexList* list, std::int32_t x, std::int32_t y);

// Expands or collapses the heading the line belongs to (every line of a wrapped heading flips
// together), repaints the list and returns -(id & 0x3FFF).
std::int32_t ToggleIndexSection(IndexList* list, std::uint16_t line);

// The indent of a line: from the list's right edge to the right end of the line's text.
std::int32_t IndentOf(const IndexList& list, const IndexLine& line);
