// The main window opens where it was last closed: the stored placement goes to the window before
// it is shown, and the exit keeps where the window stands then.

#include "app/event_codes.h"
#include "app_fixture.h"
#include "core/utf8.h"

namespace {

using PlacementTest = AppTest;

std::optional<std::u16string> StoredText(const char16_t* name) {
    Owned<char16_t> text = ReadSettingText(name);
    if (!text) return std::nullopt;
    return std::u16string(text.get());
}

}  // namespace

TEST_F(PlacementTest, TheStoredPlaceGoesToTheWindowAndTheExitKeepsWhereItStands) {
    struct Case {
        const char16_t* stored;  // none: nothing stored (a first run)
        std::optional<WindowPlacement> windowAtExit;
        std::optional<WindowPlacement> placed;
        const char16_t* storedAfter;
    };
    const WindowPlacement there{100, 50, 600, 500};
    const WindowPlacement moved{30, 40, 700, 400};
    const Case cases[] = {
        {u"100,50,600,500", moved, there, u"30,40,700,400"},
        {nullptr, moved, std::nullopt, u"30,40,700,400"},
        {u"100,50,0,500", moved, std::nullopt, u"30,40,700,400"},  // not a placement: unused
        {u"100,50,600,500", std::nullopt, there, u"100,50,600,500"},
        {u"100,50,0,500", std::nullopt, std::nullopt, u"100,50,0,500"},  // left as it was
    };
    for (const Case& c : cases) {
        const std::string label = c.stored ? Utf16ToUtf8(c.stored) : "nothing stored";
        std::filesystem::remove(storePath);
        ReopenStore();
        StoreFaceName();
        if (c.stored) WriteSettingText(kWindowPlacementValue, c.stored);
        window = FakeWindowServices{};
        window.placement = c.windowAtExit;
        app = AppState{};
        Start();
        EXPECT_EQ(window.placedAt, c.placed) << label;
        if (c.placed) {
            // Placed after it is made and before it is shown.
            const auto at = [&](const char* call) {
                return std::find(window.log.begin(), window.log.end(), call) - window.log.begin();
            };
            EXPECT_LT(at("CreateMainWindow"), at("PlaceMainWindow")) << label;
            EXPECT_LT(at("PlaceMainWindow"), at("ShowMainWindow")) << label;
        }
        HandleCommand(app, kCmdExit);
        ReopenStore();
        EXPECT_EQ(StoredText(kWindowPlacementValue), std::u16string(c.storedAfter)) << label;
    }
}
