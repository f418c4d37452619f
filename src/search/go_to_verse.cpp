/*
 * Turns a typed chapter and verse into a place in the verse table, or into a message for the
 * reader saying why there is none, and shows a found place the way a search hit is shown.
 * ShowVerse first loads the verse's chunk when it is not the current lesson, then clears the old
 * highlight before the erasing repaint, scrolls, sets the new highlight and repaints for the
 * search.
 */
#include "search/go_to_verse.h"

#include "app/history.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/repaint_flags.h"
#include "content/verse_reference.h"
#include "core/ui_text.h"
#include "core/utf8.h"
#include "search/search_next.h"

namespace {

// Digits are ASCII, so widening each char gives the same text in UTF-16.
std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

VerseLookup LookUpVerse(const VerseTable& table, std::u16string_view typed) {
    const std::optional<VerseReference> reference = ParseVerseReference(typed);
    if (!reference)
        return {nullptr, UiText("GoToVerse",
                                "Type a chapter and verse, such as 12:1, 12 1 or "
                                "\u05D9\u05D1:\u05D0, or a chapter alone, such as 12.")};
    const int lastChapter = LastChapter(table);
    const int lastVerse = LastVerse(table, reference->chapter);
    // A zero verse count means the table has no such chapter.
    if (lastVerse == 0)
        return {nullptr, FillIn(UiText("GoToVerse",
                                       "There is no chapter %1 in this book: it holds chapters "
                                       "1 to %2."),
                                {Number(reference->chapter), Number(lastChapter)})};
    // A chapter alone parses with verse 0, so "12" goes to 12:1.
    const int verse = reference->verse == 0 ? 1 : reference->verse;
    const VersePlace* place = FindVerse(table, reference->chapter, verse);
    if (!place)
        return {nullptr,
                FillIn(UiText("GoToVerse", "Chapter %1 has verses 1 to %2: there is no verse %3."),
                       {Number(reference->chapter), Number(lastVerse), Number(verse)})};
    return {place, {}};
}

bool ShowVerse(AppState& app, WindowHandle owner, const VersePlace& place) {
    // Taken before anything moves, so that Back returns here.
    const ReadingPlace before = CurrentPlace(app);
    if (place.chunk != app.Lesson && GoToLesson(app, owner, place.chunk) != 0) {
        ShowResourceNotFound(owner);
        return false;
    }
    TextPane* pane = app.TopPane.get();
    if (!pane) return false;
    SetActivePane(app, pane);
    // As a search hit: the old highlight goes with the erasing paint, the new one is drawn on the
    // pane at its new row.
    pane->hitStart = 0;
    pane->hitEnd = 0;
    ScrollToOffset(pane, place.first);
    RepaintPanes(app, kRepaintWindow);
    // Stored like a search hit: from the verse's lowest offset up to one past its first code.
    pane->hitStart = place.lowest;
    pane->hitEnd = static_cast<std::uint16_t>(place.first + 1);
    pane->hitTopRow = pane->topRow;
    RepaintPanes(app, kRepaintSearch);
    if (app.Hooks.updateBookmarkCheck) app.Hooks.updateBookmarkCheck(app);
    RecordJump(app, before);  // a jump Back returns from
    return true;
}
