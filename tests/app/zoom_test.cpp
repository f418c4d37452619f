// The zoom keys: the display font's size stepped through the font chooser's sizes in both panes,
// back to the size chosen in the chooser, and both sizes kept over a restart.

#include "app/zoom.h"

#include "app/commands.h"
#include "app/event_codes.h"
#include "app/input.h"
#include "app_fixture.h"

namespace {

class ZoomTest : public AppTest {
  protected:
    // Starts with this FontSize stored (none: nothing stored, the default size 0).
    void StartAt(std::optional<std::uint32_t> fontSize) {
        StoreFaceName();
        if (fontSize) StoreNumber(kFontSizeValue, *fontSize);
        Start();
    }

    // Both panes use size, and the scroll bars show the ranges of the texts laid out at it.
    void ExpectPanesAt(std::int32_t size, const std::string& label) {
        EXPECT_EQ(app.PaneSettings.fontSize, size) << label;
        for (const auto& [bar, pane] : {std::pair{ScrollBarId::Top, app.TopPane.get()},
                                        std::pair{ScrollBarId::Bottom, app.BottomPane.get()}}) {
            EXPECT_EQ(pane->settings.fontSize, size) << label;
            ASSERT_FALSE(window.scrollInfos[bar].empty()) << label;
            EXPECT_EQ(window.scrollInfos[bar].back().maximum, pane->maxTopRow) << label;
        }
    }

    // Restarts the program on the same store, after an exit.
    void Restart() {
        HandleCommand(app, kCmdExit);
        ReopenStore();
        window = FakeWindowServices{};
        app = AppState{};
        Start();
    }
};

// The first line a pane draws: after topRow rows, or the line below a gap row topRow falls on.
const LineEntry* FirstDrawnLine(const TextPane& pane) {
    std::int32_t rows = 0;
    std::uint16_t i = 0;
    while (i < pane.lineCount && rows < pane.topRow) rows += RowsOf(pane.lines[i++]);
    return i < pane.lineCount ? &pane.lines[i] : nullptr;
}

// The stored code a person reads first on the line: right-to-left text is stored in display
// order, so its line's last stored code.
std::uint16_t FirstReadCode(const LineEntry& line) {
    const bool rightToLeft = (line.style & kStyleRightToLeft) != 0;
    return rightToLeft && line.length != 0 ? std::uint16_t(line.start + line.length - 1)
                                           : line.start;
}

bool LineHolds(const LineEntry& line, std::uint16_t code) {
    return line.start == code || (line.start <= code && code < line.start + line.length);
}

// Whether one of the lines the pane drew holds the code.
bool DrawnHolds(const TextPane& pane, std::uint16_t code) {
    const LineEntry* line = FirstDrawnLine(pane);
    for (std::int32_t rows = 0; line && line->style != 0 && rows < pane.drawnRows; ++line) {
        if (LineHolds(*line, code)) return true;
        rows += RowsOf(*line);
    }
    return false;
}

enum class Where { Head, Deep, LastPage };

}  // namespace

TEST_F(ZoomTest, EachPaneKeepsTheLineReadAtItsTopThroughANewSize) {
    const auto zoom = [](ZoomStep step) { return [step](AppState& a) { ZoomFont(a, step); }; };
    const struct {
        const char* what;
        std::uint32_t size;
        Where where;  // each pane at the head, two thirds of the way down, or on its last page
        std::function<void(AppState&)> change;
        std::int32_t sizeAfter;
    } cases[] = {
        {"Ctrl+Minus at 72", 72, Where::Deep, zoom(ZoomStep::Out), 52},
        {"Ctrl+Plus at 13", 13, Where::Deep, zoom(ZoomStep::In), 14},
        {"Ctrl+0 from 40", 40, Where::Deep,
         [](AppState& a) {
             a.ChosenFontSize = 16;
             ZoomFont(a, ZoomStep::Back);
         },
         16},
        {"the chooser's OK at 20", 20, Where::Deep, [](AppState& a) { HandleCommand(a, kCmdFont); },
         30},
        {"Ctrl+Minus at the head", 72, Where::Head, zoom(ZoomStep::Out), 52},
        {"Ctrl+Minus on the last page", 72, Where::LastPage, zoom(ZoomStep::Out), 52},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(storePath);
        ReopenStore();
        window = FakeWindowServices{};
        // Wider glyphs at a larger size: a new size breaks the lines elsewhere.
        window.surface.advancesFollowHeight = true;
        window.dialog = [](std::int32_t, std::int32_t, PaneSettings* settings) {
            settings->fontSize = 30;
            return kDialogOk;
        };
        app = AppState{};
        StartAt(c.size);
        // A narrow window, so that the paragraphs take several lines.
        HandleSize(app, 260, 600);
        TextPane* panes[] = {app.TopPane.get(), app.BottomPane.get()};
        const ScrollBarId bars[] = {ScrollBarId::Top, ScrollBarId::Bottom};
        std::uint16_t read[2] = {};
        std::uint16_t rowBefore[2] = {};
        for (int p = 0; p < 2; ++p) {
            const std::int32_t max = panes[p]->maxTopRow;
            if (c.where != Where::Head)
                HandleVScroll(app, bars[p], kSbThumbPosition,
                              c.where == Where::Deep ? max * 2 / 3 : max);
            ASSERT_EQ(panes[p]->topRow == 0, c.where == Where::Head) << c.what;
            const LineEntry* top = FirstDrawnLine(*panes[p]);
            ASSERT_NE(top, nullptr) << c.what;
            read[p] = FirstReadCode(*top);
            rowBefore[p] = panes[p]->topRow;
        }

        c.change(app);
        ASSERT_EQ(app.TopPane->settings.fontSize, c.sizeAfter) << c.what;
        for (int p = 0; p < 2; ++p) {
            const std::string label = std::string(c.what) + (p == 0 ? ", upper" : ", lower");
            if (c.where == Where::Head) {
                EXPECT_EQ(panes[p]->topRow, 0) << label << ": still at the head";
                continue;
            }
            if (c.where == Where::LastPage) {
                // Fewer rows now: the last page stays full, with the line read at its top on it.
                EXPECT_EQ(panes[p]->topRow, panes[p]->maxTopRow) << label;
                EXPECT_TRUE(DrawnHolds(*panes[p], read[p])) << label << ": code " << read[p];
                continue;
            }
            EXPECT_NE(panes[p]->topRow, rowBefore[p]) << label << ": the lines broke elsewhere";
            const LineEntry* top = FirstDrawnLine(*panes[p]);
            ASSERT_NE(top, nullptr) << label;
            EXPECT_TRUE(LineHolds(*top, read[p]))
                << label << ": code " << read[p] << " not on the top line, which starts at "
                << top->start << " (topRow " << panes[p]->topRow << ")";
            EXPECT_EQ(window.scrollInfos[bars[p]].back().position, panes[p]->topRow)
                << label << ": the bar follows";
        }
        HandleCommand(app, kCmdExit);
    }
}

TEST_F(ZoomTest, StepsThroughTheSizesInBothPanesAndBackToTheChosenOne) {
    StartAt(24);
    ASSERT_EQ(app.ChosenFontSize, 24) << "a store without a chosen size: the size in use";
    const struct {
        ZoomStep step;
        bool changes;
        std::int32_t size;
    } steps[] = {
        {ZoomStep::In, true, 26},   {ZoomStep::In, true, 28},    {ZoomStep::Out, true, 26},
        {ZoomStep::Back, true, 24}, {ZoomStep::Back, false, 24}, {ZoomStep::Out, true, 22},
    };
    int n = 0;
    for (const auto& s : steps) {
        const std::string label = "step " + std::to_string(n++);
        window.surface.ClearCalls();
        window.scrollInfos.clear();
        TextPane* top = app.TopPane.get();
        const std::uint16_t lines = top->lineCount;
        EXPECT_EQ(ZoomFont(app, s.step), s.changes) << label;
        if (s.changes) {
            ExpectPanesAt(s.size, label);
            EXPECT_GT(window.surface.CountOf(DrawOp::DrawText), 0u) << label << ": repainted";
        } else {
            EXPECT_EQ(app.PaneSettings.fontSize, s.size) << label;
            EXPECT_TRUE(window.surface.calls.empty()) << label << ": nothing drawn";
            EXPECT_EQ(top->lineCount, lines) << label;
        }
    }
    EXPECT_EQ(app.ChosenFontSize, 24) << "the keys never change the chosen size";
}

TEST_F(ZoomTest, AtTheEndsOfTheListNothingChanges) {
    for (const auto& [size, step] : {std::pair{72u, ZoomStep::In}, std::pair{10u, ZoomStep::Out}}) {
        std::filesystem::remove(storePath);
        ReopenStore();
        window = FakeWindowServices{};
        app = AppState{};
        StartAt(size);
        window.surface.ClearCalls();
        EXPECT_FALSE(ZoomFont(app, step)) << size;
        EXPECT_EQ(app.TopPane->settings.fontSize, static_cast<std::int32_t>(size));
        EXPECT_TRUE(window.surface.calls.empty()) << size;
        HandleCommand(app, kCmdExit);
    }
}

TEST_F(ZoomTest, TheZoomedSizeIsKeptAndCtrl0StillGoesBackAfterARestart) {
    StartAt(24);
    ZoomFont(app, ZoomStep::In);
    ZoomFont(app, ZoomStep::In);
    Restart();
    EXPECT_EQ(ReadSettingNumber(kFontSizeValue, -1), 28);
    EXPECT_EQ(ReadSettingNumber(kChosenFontSizeValue, -1), 24);
    EXPECT_EQ(app.TopPane->settings.fontSize, 28);
    EXPECT_TRUE(ZoomFont(app, ZoomStep::Back));
    ExpectPanesAt(24, "back after the restart");
}

TEST_F(ZoomTest, FromTheDefaultSizeAndBackToItOverARestart) {
    StartAt(std::nullopt);
    ASSERT_EQ(window.surface.dpi, 96);  // the default is 10 points: 13 pixels
    EXPECT_TRUE(ZoomFont(app, ZoomStep::In));
    ExpectPanesAt(14, "in from the default");
    Restart();
    EXPECT_EQ(app.PaneSettings.fontSize, 14);
    EXPECT_EQ(app.ChosenFontSize, 0);
    EXPECT_TRUE(ZoomFont(app, ZoomStep::Back));
    ExpectPanesAt(0, "back to the default");
    // The exit writes the default size back, though it skips a size of 0 otherwise.
    Restart();
    EXPECT_EQ(ReadSettingNumber(kFontSizeValue, -1), 0);
    EXPECT_EQ(app.TopPane->settings.fontSize, 0);
    EXPECT_TRUE(ZoomFont(app, ZoomStep::Out));
    ExpectPanesAt(12, "out from the default");
}

TEST_F(ZoomTest, TheChoosersOkMakesItsSizeTheOneToGoBackTo) {
    StartAt(24);
    ZoomFont(app, ZoomStep::In);
    std::int32_t result = kDialogCancel;
    window.dialog = [&](std::int32_t, std::int32_t, PaneSettings* settings) {
        EXPECT_EQ(settings->fontSize, 26) << "the chooser opens on the size in use";
        if (result == kDialogOk) settings->fontSize = 18;  // the block changes only on OK
        return result;
    };
    HandleCommand(app, kCmdFont);
    EXPECT_EQ(app.ChosenFontSize, 24) << "cancelled";

    result = kDialogOk;
    HandleCommand(app, kCmdFont);
    EXPECT_EQ(app.ChosenFontSize, 18);
    EXPECT_EQ(app.TopPane->settings.fontSize, 18);
    EXPECT_FALSE(ZoomFont(app, ZoomStep::Back));
    EXPECT_TRUE(ZoomFont(app, ZoomStep::In));
    EXPECT_EQ(app.TopPane->settings.fontSize, 20);
}
