/*
 * Looks up verse places by binary search over the table, which is sorted by chapter then verse.
 * FindVerse seeks the first entry not before the wanted pair, and LastVerse seeks the first entry
 * of a later chapter.
 */
#include "content/verse_table.h"

#include <algorithm>

namespace {

bool Before(const VersePlace& place, int chapter, int verse) {
    return place.chapter != chapter ? place.chapter < chapter : place.verse < verse;
}

}  // namespace

const VersePlace* FindVerse(const VerseTable& table, int chapter, int verse) {
    const VersePlace* end = table.entries + table.count;
    const VersePlace* at = std::lower_bound(
        table.entries, end, 0,
        [chapter, verse](const VersePlace& place, int) { return Before(place, chapter, verse); });
    if (at == end || at->chapter != chapter || at->verse != verse) return nullptr;
    return at;
}

int LastChapter(const VerseTable& table) {
    return table.count == 0 ? 0 : table.entries[table.count - 1].chapter;
}

int LastVerse(const VerseTable& table, int chapter) {
    // The first entry of the next chapter; the one before it is this chapter's last verse.
    const VersePlace* end = table.entries + table.count;
    const VersePlace* next = std::lower_bound(
        table.entries, end, 0,
        [chapter](const VersePlace& place, int) { return place.chapter <= chapter; });
    // If no entry comes at or before this chapter, or the entry just before belongs to an earlier
    // chapter, the chapter is absent.
    if (next == table.entries || (next - 1)->chapter != chapter) return 0;
    return (next - 1)->verse;
}
