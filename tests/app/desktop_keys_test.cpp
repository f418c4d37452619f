// Home and End: the pane the keys page goes to its first or last page.

#include "app/desktop_keys.h"

#include "app/input.h"
#include "app_fixture.h"

using DesktopKeysTest = PagingTest;

TEST_F(DesktopKeysTest, HomeAndEndTakeTheKeyPaneToItsFirstAndLastPage) {
    top->topRow = 17;
    PageToEnd(app, true);
    EXPECT_EQ(top->topRow, top->maxTopRow);
    PageToEnd(app, false);
    EXPECT_EQ(top->topRow, 0);

    // The lower pane once it is the active one; the upper pane stays, the lower bar follows.
    app.ActivePane = bottom;
    app.ActiveScrollBar = ScrollBarId::Bottom;
    window.scrollInfos.clear();
    PageToEnd(app, true);
    EXPECT_EQ(bottom->topRow, bottom->maxTopRow);
    EXPECT_EQ(top->topRow, 0);
    ASSERT_FALSE(window.scrollInfos[ScrollBarId::Bottom].empty());
    EXPECT_EQ(window.scrollInfos[ScrollBarId::Bottom].back().position, bottom->maxTopRow);
}

TEST_F(DesktopKeysTest, AtItsEndAPaneIsNotRepaintedButItsBarIsUpdated) {
    struct Case {
        bool last;
        std::uint16_t from;
        std::uint16_t expected;
    };
    const std::uint16_t max = top->maxTopRow;
    const Case cases[] = {
        {false, 0, 0}, {true, max, max}, {true, std::uint16_t(max + 2), std::uint16_t(max + 2)}};
    for (const Case& c : cases) {
        top->topRow = c.from;
        window.surface.ClearCalls();
        window.scrollInfos.clear();
        PageToEnd(app, c.last);
        EXPECT_EQ(top->topRow, c.expected) << c.from;
        EXPECT_TRUE(window.surface.calls.empty()) << c.from;
        EXPECT_EQ(window.scrollInfos[ScrollBarId::Top].size(), 1u) << c.from;
    }
}
