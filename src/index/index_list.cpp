/*
 * Breaks the index records into right-aligned, wrapped display lines and keeps each line's shown
 * and expanded state. LayoutIndexList and ResizeIndexList zero the counts and call LayOutLines,
 * which walks the records with ReadIndexEntry, switches fonts by style key through
 * SelectIndexFont, and has LayOutRecord write lines into the table, growing it with
 * GrowIndexLines. Each layout ends the table with an all-zero end line. Each line copies its
 * record's flags, so a layout replaces whatever toggling changed; SaveIndexExpansion before it and
 * RestoreIndexExpansion after it carry that state across. ComputeMaxTop and FirstDrawnLine turn
 * shownCount and topLine into scroll positions, and RevealRun and RevealLesson show hidden lines.
 */
#include "index/index_list.h"

#include <cstring>
#include <memory>

#include "textpane/layout.h"

namespace {

// The byte at which titles wrap.
constexpr std::uint8_t kSpace = 32;
// Style-key bits: a key with both is drawn in the title colour, and 0x08 alone already asks for a
// bold font.
constexpr std::uint8_t kKeyLarge = 0x04;
constexpr std::uint8_t kKeyBold = 0x08;

// Raw memory from AllocOrQuit viewed as T; no constructor runs on the elements.
template <class T>
Owned<T> AllocArrayOrQuit(std::size_t count) {
    return Owned<T>(reinterpret_cast<T*>(AllocOrQuit(count * sizeof(T)).release()));
}

// A linear search of the font chain, newest first; null when no font has that key yet.
FontSlot* SlotWithKey(IndexList* list, std::uint8_t key) {
    for (FontSlot* slot = list->fonts.get(); slot; slot = slot->next.get())
        if (slot->key == key) return slot;
    return nullptr;
}

// Makes the key's font and pushes its slot on the chain's head. When the slot cannot be allocated,
// it returns an empty handle and adds no slot.
FontHandle AddIndexFont(IndexList* list, std::uint8_t key) {
    void* memory = TryAllocate(sizeof(FontSlot));
    if (!memory) return FontHandle{};
    FontSlotList slot(std::construct_at(static_cast<FontSlot*>(memory)));
    slot->key = key;
    FontRequest request{};
    std::memcpy(request.faceName, list->settings.faceName, sizeof request.faceName);
    // The copied face name is cut at its last unit, so it stays NUL-terminated whatever the
    // settings held.
    request.faceName[kFaceNameUnits - 1] = 0;
    request.height = PaneFontHeight(list->settings.fontSize, key);
    request.weight = (key & kKeyBold) ? kFontWeightBold : kFontWeightNormal;
    request.charSet = kDefaultCharset;
    slot->font = list->surface->CreateFontIndirect(request);
    slot->next = std::move(list->fonts);
    list->fonts = std::move(slot);
    return list->fonts->font;
}

// Value-initialised, so every field of the end line is zero, which marks the end. The table keeps
// one slot beyond capacity for it.
void WriteEndLine(IndexList* list, std::uint16_t index) {
    list->lines[index] = IndexLine{};
}

bool IsShown(const IndexLine& line) {
    return (line.flags & kFlagShown) != 0;
}

// The height of the font now selected on the surface, so the caller must select the font first.
std::uint16_t LineHeight(IndexList* list) {
    const TextMetrics metrics = list->surface->GetTextMetrics();
    return static_cast<std::uint16_t>(metrics.tmHeight);
}

// Lays out one record's title from line index on; returns the next line's index, or -2 when
// memory runs out.
int LayOutRecord(IndexList* list, const IndexEntry& record, std::int32_t indent,
                 std::uint16_t height, std::uint16_t* index) {
    const std::uint8_t* bytes = list->data.bytes.get();
    const auto n = static_cast<std::int32_t>(record.titleLength);
    Owned<std::uint8_t> reading = AllocOrQuit(static_cast<std::size_t>(n) + 1);
    if (!reading) return kIndexNoMemory;
    // Stored in visual order: reading order runs from the last byte to the first.
    for (std::int32_t i = 0; i < n; ++i) reading[i] = bytes[record.Title() + n - 1 - i];
    reading[n] = 0;

    DrawSurface& surface = *list->surface;
    const std::int32_t room = list->width - indent;
    // p is the reading position of the next line's first byte, and r is the count of bytes from p
    // to the end; the two move together.
    std::int32_t p = 0;
    std::int32_t r = n;
    for (;;) {
        // A line's leading spaces are dropped, including the space a word break stops at. A title
        // made only of spaces therefore yields no line.
        while (p < n && reading[p] == kSpace) {
            ++p;
            --r;
        }
        if (p >= n) break;
        // Index capacity is the end line's slot, so the table grows before a line would be written
        // there.
        if (*index >= list->capacity && GrowIndexLines(list, *index) != 0) return kIndexNoMemory;
        RunFit fit = FitRun(surface, *list->display, reading.get() + p, room, r);
        if (fit.count <= 0) {
            // Not even one character fits: one goes on the line all the same (with the points
            // that belong to it), so the layout moves on.
            std::int32_t f = 1;
            while (f < r && !HasAdvance(reading[p + f])) ++f;
            fit = RunFit{
                f, FitRun(surface, *list->display, reading.get() + p, INT32_MAX / 2, f).width};
        } else if (p + fit.count < n && reading[p + fit.count] != kSpace) {
            // The cut falls inside a word: end the line at the last space before it, if any.
            for (std::int32_t k = fit.count - 1; k >= 1; --k) {
                if (reading[p + k] != kSpace) continue;
                fit = RunFit{k, FitRun(surface, *list->display, reading.get() + p, room, k).width};
                break;
            }
        }
        const std::int32_t f = fit.count;
        IndexLine& line = list->lines[*index];
        // Reading bytes p to p+f-1 are stored bytes n-1-p down to n-p-f, so the line starts at the
        // lowest of them in stored order. With n = 10, p = 3 and f = 4, the line is stored bytes 3
        // to 6 of the title.
        line.offset = static_cast<std::uint16_t>(record.Title() + n - p - f);
        line.length = static_cast<std::uint16_t>(f);
        line.width = static_cast<std::uint16_t>(fit.width);
        // The text ends indent pixels left of the right edge. A line wider than the room would
        // start left of 0, and is pinned at 0.
        const std::int32_t x = list->left + list->width - indent - fit.width;
        line.x = static_cast<std::uint16_t>(x > 0 ? x : 0);
        line.height = height;
        line.id = record.id;
        line.flags = record.flags;
        // shownCount counts lines, not records: a title wrapped over three lines adds 3.
        if (IsShown(line)) ++list->shownCount;
        ++*index;
        p += f;
        r -= f;
    }
    return kIndexLaidOut;
}

}  // namespace

// With left 0 and width 300, a line at x 200 of width 74 gives 26, the level-2 indent it was laid
// out with; a line pinned at x 0 gives a different value.
std::int32_t IndentOf(const IndexList& list, const IndexLine& line) {
    return list.left + list.width - line.x - line.width;
}

IndexListHandle CreateIndexList(DrawSurface* surface, DisplayContext* display, const Rect* rect,
                                const PaneSettings& settings, std::uint16_t capacity) {
    if (!surface || !display) return {};
    // The list is built with construct_at in AllocOrQuit memory, which is why DestroyIndexList
    // ends with destroy_at and FreeDeleter.
    Owned<std::uint8_t> memory = AllocOrQuit(sizeof(IndexList));
    if (!memory) return {};
    IndexListHandle list(std::construct_at(reinterpret_cast<IndexList*>(memory.release())));
    list->surface = surface;
    list->display = display;
    list->settings = settings;
    // Without rect the list has zero size until ResizeIndexList is called.
    if (rect) {
        list->left = rect->left;
        list->top = rect->top;
        list->width = rect->right - rect->left;
        list->height = rect->bottom - rect->top;
    }
    if (capacity > 0) {
        // One more line than capacity holds the end line. If this allocation fails, capacity stays
        // 0 and LayOutLines makes a table of 128.
        list->lines = TryAllocateArray<IndexLine>(std::size_t{capacity} + 1);
        if (list->lines) {
            WriteEndLine(list.get(), 0);
            list->capacity = capacity;
        }
    }
    return list;
}

void DestroyIndexList(IndexList* list, bool freeRecord) {
    if (!list) return;
    // Without freeRecord the struct itself stays allocated, and its font slots stay chained with
    // empty handles.
    list->data = IndexRecords{};
    list->lines.reset();
    list->capacity = 0;
    list->lineCount = 0;
    for (FontSlot* slot = list->fonts.get(); slot; slot = slot->next.get()) {
        if (slot->font && list->surface) list->surface->DeleteObject(slot->font);
        slot->font = FontHandle{};
    }
    if (!freeRecord) return;
    // destroy_at runs the members' destructors; then the memory is freed.
    std::destroy_at(list);
    FreeDeleter{}(list);
}

FontHandle SelectIndexFont(IndexList* list, int arg) {
    if (!list || !list->surface) return FontHandle{};
    // Only the style-key bits choose the font, so run-time flag bits such as shown and expanded
    // never make a second font for one key.
    const auto key = static_cast<std::uint8_t>(arg & kFlagStyleKey);
    FontSlot* slot = SlotWithKey(list, key);
    const FontHandle font = slot ? slot->font : AddIndexFont(list, key);
    if (arg & kIndexSetColour) {
        // Only a key with both large and bold gets the title colour. Without a display context,
        // the day palette's colours are used.
        const bool title = (key & (kKeyLarge | kKeyBold)) == (kKeyLarge | kKeyBold);
        const Palette& colours = list->display ? list->display->colours : kDayPalette;
        list->surface->SetTextColor(title ? colours.title : colours.text);
    }
    return list->surface->SelectObject(font);
}

int GrowIndexLines(IndexList* list, std::uint16_t index) {
    // Capacity and line indexes are 16-bit. From capacity 65408, the next 128 would make 65536, so
    // growth fails there.
    const std::size_t grown = std::size_t{list->capacity} + kIndexLineStep;
    if (grown > 0xFFFF) {
        WriteEndLine(list, index);
        return kIndexNoMemory;
    }
    Owned<IndexLine> lines = AllocArrayOrQuit<IndexLine>(grown + 1);
    if (!lines) {
        WriteEndLine(list, index);
        return kIndexNoMemory;
    }
    if (list->lines)
        std::memcpy(lines.get(), list->lines.get(), list->capacity * sizeof(IndexLine));
    list->lines = std::move(lines);
    list->capacity = static_cast<std::uint16_t>(grown);
    return 0;
}

namespace {

// An index whose first record has flags 0 or an empty title is empty.
bool HasFirstTitle(const IndexRecords& records) {
    IndexEntry first;
    return ReadIndexEntry(records.bytes.get(), records.size, 0, &first) && first.titleLength > 0;
}

// Lays the list's own records out from the first line.
int LayOutLines(IndexList* list) {
    if (!list->lines || list->capacity == 0) {
        // A list whose table failed at creation, or was freed, gets a table of 128 here.
        list->lines = AllocArrayOrQuit<IndexLine>(std::size_t{kIndexLineStep} + 1);
        if (!list->lines) return kIndexNoMemory;
        list->capacity = kIndexLineStep;
    }
    // Selects key 1 without colour, and every exit puts the previous font back. current starts at
    // 1 to match, so a first record of key 1 causes no font switch.
    const FontHandle kept = SelectIndexFont(list, 1);
    std::uint16_t height = LineHeight(list);
    std::uint8_t current = 1;
    std::uint16_t index = 0;
    IndexEntry record;
    for (std::size_t offset = 0;
         ReadIndexEntry(list->data.bytes.get(), list->data.size, offset, &record);
         offset = record.Next()) {
        std::int32_t indent = record.level * kIndentStep;
        if ((record.flags & kFlagStyleKey) != (current & kFlagStyleKey)) {
            SelectIndexFont(list, record.flags);
            height = LineHeight(list);
        }
        current = record.flags;
        // A level too deep for the width is laid out with no indent, so the room in LayOutRecord
        // stays positive.
        if (indent >= list->width) indent = 0;
        if (LayOutRecord(list, record, indent, height, &index) != kIndexLaidOut) {
            // What was laid out stays usable: ended by an end line.
            WriteEndLine(list, index);
            // On this path maxTop keeps the 0 the caller set.
            list->lineCount = index;
            list->surface->SelectObject(kept);
            return kIndexNoMemory;
        }
    }
    WriteEndLine(list, index);
    list->lineCount = index;
    ComputeMaxTop(list);
    list->surface->SelectObject(kept);
    return kIndexLaidOut;
}

}  // namespace

int LayoutIndexList(IndexList* list, IndexRecords records, bool replace) {
    if (!list) return kIndexNoList;
    // These are zeroed before any check, so every early return leaves shownCount and maxTop at 0;
    // topLine is not touched.
    list->shownCount = 0;
    list->maxTop = 0;
    if (!records) {
        if (replace) list->data = IndexRecords{};
        return kIndexNoBuffer;
    }
    if (!HasFirstTitle(records)) return kIndexEmpty;
    // The list owns its buffer alone, so the one it held goes whether or not replace is asked.
    list->data = std::move(records);
    return LayOutLines(list);
}

int ResizeIndexList(IndexList* list, std::int32_t width, std::int32_t height) {
    if (!list) return kIndexNoList;
    list->width = width;
    list->height = height;
    // The records' flags are copied again, so shown and expanded states set since the last layout
    // are lost unless saved with SaveIndexExpansion first.
    list->shownCount = 0;
    list->maxTop = 0;
    if (!list->data) return kIndexNoBuffer;
    if (!HasFirstTitle(list->data)) return kIndexEmpty;
    return LayOutLines(list);
}

int ComputeMaxTop(IndexList* list) {
    if (!list || !list->lines || list->shownCount == 0 || list->lineCount == 0) return -1;
    // The height goes through int16, so a height above 32767 counts as negative.
    auto room = static_cast<std::int32_t>(static_cast<std::int16_t>(list->height));
    std::int32_t fitting = 0;
    // Fills a page from the bottom. It counts shown lines until the next line, shown or not, is
    // taller than the room left.
    for (std::int32_t i = list->lineCount - 1; i >= 0; --i) {
        const IndexLine& line = list->lines[i];
        if (room < line.height) break;
        if (!IsShown(line)) continue;
        room -= line.height;
        ++fitting;
    }
    // With height 100 and ten shown lines of 20, five fit and maxTop is 5: five shown lines lie
    // above, and the last five are drawn.
    std::int32_t top = list->shownCount - fitting;
    if (room < 0) ++top;
    list->maxTop = static_cast<std::uint16_t>(top);
    return list->maxTop;
}

std::uint16_t FirstDrawnLine(const IndexList& list) {
    if (list.topLine == 0) return 0;
    // topLine counts shown lines: with shown lines at 0, 3 and 4 and topLine 2, the count reaches
    // 2 at index 3, so 4 is returned. Hidden lines after that are not skipped here, and too few
    // shown lines give lineCount.
    std::uint16_t shown = 0;
    std::uint16_t i = 0;
    for (; i < list.lineCount; ++i) {
        if (IsShown(list.lines[i]) && ++shown == list.topLine)
            return static_cast<std::uint16_t>(i + 1);
    }
    return i;
}

void RevealRun(IndexList* list, std::uint16_t line, int step) {
    if (!list || !list->lines || line >= list->lineCount) return;
    const std::uint16_t id = list->lines[line].id;
    // i is 32-bit, so an upward walk can reach -1 and stop.
    for (std::int32_t i = line; i >= 0 && i < list->lineCount && list->lines[i].id == id;
         i += step) {
        IndexLine& l = list->lines[i];
        if (IsShown(l)) continue;
        l.flags |= kFlagShown;
        ++list->shownCount;
        // The heading's children are still hidden, so it is marked collapsed to match. Lines
        // already shown keep their state.
        if (l.id & kIdHeading) l.flags &= static_cast<std::uint8_t>(~kFlagExpanded);
    }
}

void RevealLesson(IndexList* list, std::uint16_t lesson) {
    if (!list || !list->data || !list->lines || lesson == 0) return;
    std::uint16_t found = list->lineCount;
    for (std::uint16_t i = 0; i < list->lineCount; ++i) {
        const std::uint16_t id = list->lines[i].id;
        if (!(id & kIdHeading) && (id & kIdNumber) == lesson) {
            found = i;
            break;
        }
    }
    if (found == list->lineCount || IsShown(list->lines[found])) return;
    RevealRun(list, found, +1);
    // next is the first line after the entry's run; when that is lineCount, RevealRun returns at
    // once.
    std::uint16_t next = found;
    while (next < list->lineCount && list->lines[next].id == list->lines[found].id) ++next;
    RevealRun(list, next, +1);
    std::int32_t least = IndentOf(*list, list->lines[found]);
    // Walking up, each line shallower than any met so far encloses the entry. From indent 26, a
    // line of 13 and then one of 0 are shown. The first line met of a wrapped heading is its last
    // line, so its run is walked upward.
    for (std::int32_t i = found; i >= 0; --i) {
        const std::int32_t indent = IndentOf(*list, list->lines[i]);
        if (indent >= least) continue;
        least = indent;
        RevealRun(list, static_cast<std::uint16_t>(i), -1);
    }
}

ExpansionSnapshot SaveIndexExpansion(const IndexList* list) {
    if (!list || !list->data || !list->lines) return {};
    // Counts one pair per run of shown lines with one id. A hidden line between them does not
    // split a run, and a line of id 0 is never counted.
    std::size_t count = 0;
    std::uint16_t last = 0;
    for (std::uint16_t i = 0; i < list->lineCount; ++i) {
        const IndexLine& line = list->lines[i];
        if (IsShown(line) && line.id != last) {
            ++count;
            last = line.id;
        }
    }
    if (count == 0) return {};
    ExpansionSnapshot snapshot = AllocArrayOrQuit<ExpansionPair>(count + 1);
    if (!snapshot) return {};
    std::size_t at = 0;
    last = 0;
    for (std::uint16_t i = 0; i < list->lineCount; ++i) {
        const IndexLine& line = list->lines[i];
        if (!IsShown(line) || line.id == last) continue;
        snapshot[at++] = {line.id, static_cast<std::uint16_t>(line.flags & kFlagExpanded)};
        last = line.id;
    }
    // The {0, 0} pair ends the snapshot; the allocation of count + 1 left room for it.
    snapshot[at] = {0, 0};
    return snapshot;
}

int RestoreIndexExpansion(IndexList* list, const ExpansionPair* snapshot) {
    if (!list || !list->data || !list->lines || !snapshot) return -1;
    // The cursor only moves forward, so one pass serves a snapshot in list order. An id not found
    // from the cursor on ends the restore.
    std::uint16_t cursor = 0;
    for (const ExpansionPair* pair = snapshot; pair->id != 0; ++pair) {
        while (cursor < list->lineCount && list->lines[cursor].id != pair->id) ++cursor;
        if (cursor == list->lineCount) break;
        for (;;) {
            IndexLine& line = list->lines[cursor];
            const auto bit = static_cast<std::uint8_t>(pair->expanded);
            // Only sets bits: lines hidden or collapsed since the snapshot are shown again, but
            // nothing is hidden.
            if (!(IsShown(line) && (line.flags & bit) == bit)) {
                if (!IsShown(line)) ++list->shownCount;
                line.flags |= static_cast<std::uint8_t>(kFlagShown | bit);
            }
            if (cursor + 1 >= list->lineCount || list->lines[cursor + 1].id != pair->id) break;
            ++cursor;
        }
    }
    ComputeMaxTop(list);
    return 0;
}
