#pragma once
// Back and forward through the places the reader jumped from, as in a web browser. A jump (an
// index choice, a search hit, the next or previous article, Home or End) records where the reader
// was; Back returns there and Forward undoes the Back. Paging is no jump. The list lasts for the
// run only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct AppState;

// Where the reader is: the article and the code each pane reads first on its top line (none: at
// the head of its text). Codes rather than rows, so that a new font size in between, which breaks
// the lines elsewhere, still finds the passage.
struct ReadingPlace {
    std::uint16_t lesson = 0;
    std::optional<std::uint16_t> topCode;
    std::optional<std::uint16_t> bottomCode;
    // The pane's top row is the blank row after a paragraph, just above its code's line: the
    // code alone would bring the place back a row lower.
    bool topGapAbove = false;
    bool bottomGapAbove = false;
    // The keys page the commentary.
    bool commentaryActive = false;

    bool operator==(const ReadingPlace&) const = default;
};

// The most places kept, behind and ahead together; a jump past it forgets the oldest.
inline constexpr std::size_t kMaxHistory = 100;

// The places behind the one shown (the latest last) and ahead of it (the next one last).
struct JumpHistory {
    std::vector<ReadingPlace> back;
    std::vector<ReadingPlace> forward;
};

// A jump away from from: it goes behind, and the places ahead are dropped.
void PushJump(JumpHistory& history, const ReadingPlace& from);

// The place a step back (or forward) shows, with current put on the other side; none at the end.
std::optional<ReadingPlace> StepBack(JumpHistory& history, const ReadingPlace& current);
std::optional<ReadingPlace> StepForward(JumpHistory& history, const ReadingPlace& current);

// The place the panes show now.
ReadingPlace CurrentPlace(const AppState& app);

// To be called after any jump with the place taken just before it: records that place when the
// reader is now elsewhere (a jump that failed or stayed put records nothing), and updates the
// Back and Forward items.
void RecordJump(AppState& app, const ReadingPlace& before);

// Back and Forward: show the previous (next) place. False, nothing changed, at the end of the
// list or when its article cannot be loaded.
bool GoBack(AppState& app);
bool GoForward(AppState& app);

// Greys the Back and Forward items when there is nowhere to go that way.
void ShowHistoryItems(AppState& app);
