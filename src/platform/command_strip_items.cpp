#include "platform/command_strip_items.h"

#include <array>

#include "app/event_codes.h"

namespace {

constexpr MenuItemEntry kSeparator{nullptr, 0};

constexpr std::array kFileItems{
    MenuItemEntry{"&About", kCmdAbout},
    MenuItemEntry{"Check For &Updates", kCmdCheckForUpdates},
    MenuItemEntry{"&Choose Article", kCmdChooseArticle},
    kSeparator,
    MenuItemEntry{"Export P&DF…", kCmdExportPdf},
    MenuItemEntry{"P&rint…", kCmdPrint},
    kSeparator,
    MenuItemEntry{"F&ont", kCmdFont},
    MenuItemEntry{"Re&verse", kCmdReverse},
    MenuItemEntry{"&Night", kCmdNight},
    MenuItemEntry{"&Points", kCmdPoints},
    kSeparator,
    MenuItemEntry{"E&xit", kCmdExit},
};

constexpr std::array kGoItems{
    MenuItemEntry{"&Index", kCmdChooseArticle},
    MenuItemEntry{"&Bookmark", kCmdBookmark},
    MenuItemEntry{"&Previous Article", kCmdPreviousArticle},
    MenuItemEntry{"&Next Article", kCmdNextArticle},
    kSeparator,
    MenuItemEntry{"&Search", kCmdSearch},
    MenuItemEntry{"Search A&gain", kCmdSearchAgain},
    MenuItemEntry{"Go to &Verse\u2026", kCmdGoToVerse},
    kSeparator,
    MenuItemEntry{"Bac&k", kCmdBack},
    MenuItemEntry{"&Forward", kCmdForward},
};

constexpr std::array kBottomItems{
    MenuItemEntry{"1/&4 Screen", kCmdBottomQuarter},
    MenuItemEntry{"1/&3 Screen", kCmdBottomThird},
    MenuItemEntry{"1/&2 Screen", kCmdBottomHalf},
    MenuItemEntry{"2/3 Screen", kCmdBottomTwoThirds},
    MenuItemEntry{"3/4 Screen", kCmdBottomThreeQuarters},
    MenuItemEntry{"&None", kCmdBottomNone},
};

constexpr std::array kMenus{
    MenuEntry{"&File", kFileItems},
    MenuEntry{"&Go", kGoItems},
    MenuEntry{"&Bottom", kBottomItems},
};

constexpr std::array kButtons{
    ToolButtonEntry{0, kCmdPreviousArticle, "Previous Article"},
    ToolButtonEntry{1, kCmdChooseArticle, "Choose Article"},
    ToolButtonEntry{2, kCmdNextArticle, "Next Article"},
    ToolButtonEntry{3, kCmdFont, "Choose Font"},
    ToolButtonEntry{4, kCmdSearch, "Search"},
    ToolButtonEntry{5, kCmdSearchAgain, "Search Again"},
};

}  // namespace

std::span<const MenuEntry> CommandStripMenus() {
    return kMenus;
}

std::span<const ToolButtonEntry> CommandStripButtons() {
    return kButtons;
}

bool IsCheckItem(std::uint32_t command) {
    return command == kCmdReverse || command == kCmdPoints || command == kCmdNight ||
           command == kCmdBookmark;
}

bool IsRadioItem(std::uint32_t command) {
    for (const MenuItemEntry& item : kBottomItems)
        if (item.command == command) return true;
    return false;
}
