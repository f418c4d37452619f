#pragma once
// Go to Verse: a chapter and verse typed by the reader, looked up in the book's verse table and
// shown as a search hit is: the article that holds it in the upper pane, the verse's line at the
// top (or the pane at its last page), the verse highlighted until the pane is next drawn anew.

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "content/verse_table.h"
#include "core/message_box.h"

// What the typed text names: a place in the table, or (place none) the message that says why
// there is none. A chapter alone names its first verse.
struct VerseLookup {
    const VersePlace* place = nullptr;
    std::u16string message;
};

VerseLookup LookUpVerse(const VerseTable& table, std::u16string_view typed);

// Shows the verse. False, with nothing moved, when its article cannot be loaded (after the box
// that says so, owned by owner).
bool ShowVerse(AppState& app, WindowHandle owner, const VersePlace& place);
