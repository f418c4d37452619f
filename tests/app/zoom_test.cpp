// The zoom keys: the display font's size stepped through the font chooser's sizes in both panes,
// back to the size chosen in the chooser, and both sizes kept over a restart.

#include "app/zoom.h"

#include "app/commands.h"
#include "app/event_codes.h"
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

}  // namespace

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
