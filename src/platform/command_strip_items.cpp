/*
 * Holds what the command strip shows as constant tables: three menus of items and six tool
 * buttons. Each item carries its text and command number, and an entry with no text stands for a
 * separator. QT_TRANSLATE_NOOP only marks the strings for translation; the strip translates them
 * in the "Menu" and "ToolTip" contexts as it builds itself. The accessors hand out spans over
 * these static arrays. IsRadioItem reads the Bottom menu's table, so the radio items are that
 * menu's commands.
 */
#include "platform/command_strip_items.h"

#include <QtGlobal>
#include <array>

#include "app/event_codes.h"

namespace {

// No text and command 0: BuildMenus adds a menu separator for it instead of an action.
constexpr MenuItemEntry kSeparator{nullptr, 0};

// kCmdChooseArticle stands here and again as Go's Index, so the strip keeps two actions for it,
// and enabling or greying the command reaches both.
constexpr std::array kFileItems{
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&About"), kCmdAbout},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "Check For &Updates"), kCmdCheckForUpdates},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Choose Article"), kCmdChooseArticle},
    kSeparator,
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "Export P&DF…"), kCmdExportPdf},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "P&rint…"), kCmdPrint},
    kSeparator,
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "F&ont"), kCmdFont},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "Re&verse"), kCmdReverse},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Night"), kCmdNight},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Points"), kCmdPoints},
    kSeparator,
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "E&xit"), kCmdExit},
};

constexpr std::array kGoItems{
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Index"), kCmdChooseArticle},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Bookmark"), kCmdBookmark},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Previous Article"), kCmdPreviousArticle},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Next Article"), kCmdNextArticle},
    kSeparator,
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Search"), kCmdSearch},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "Search A&gain"), kCmdSearchAgain},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "Go to &Verse\u2026"), kCmdGoToVerse},
    kSeparator,
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "Bac&k"), kCmdBack},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&Forward"), kCmdForward},
};

// Every item here is a radio item by IsRadioItem, so an item added to this menu joins the strip's
// radio group.
constexpr std::array kBottomItems{
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "1/&4 Screen"), kCmdBottomQuarter},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "1/&3 Screen"), kCmdBottomThird},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "1/&2 Screen"), kCmdBottomHalf},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "2/3 Screen"), kCmdBottomTwoThirds},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "3/4 Screen"), kCmdBottomThreeQuarters},
    MenuItemEntry{QT_TRANSLATE_NOOP("Menu", "&None"), kCmdBottomNone},
};

// The menus appear on the menu bar in this order.
constexpr std::array kMenus{
    MenuEntry{QT_TRANSLATE_NOOP("Menu", "&File"), kFileItems},
    MenuEntry{QT_TRANSLATE_NOOP("Menu", "&Go"), kGoItems},
    MenuEntry{QT_TRANSLATE_NOOP("Menu", "&Bottom"), kBottomItems},
};

// The first field picks the tool picture. ShowPictures pairs the strip's buttons with these
// entries by position, so the array's order is the buttons' order.
constexpr std::array kButtons{
    ToolButtonEntry{0, kCmdPreviousArticle, QT_TRANSLATE_NOOP("ToolTip", "Previous Article")},
    ToolButtonEntry{1, kCmdChooseArticle, QT_TRANSLATE_NOOP("ToolTip", "Choose Article")},
    ToolButtonEntry{2, kCmdNextArticle, QT_TRANSLATE_NOOP("ToolTip", "Next Article")},
    ToolButtonEntry{3, kCmdFont, QT_TRANSLATE_NOOP("ToolTip", "Choose Font")},
    ToolButtonEntry{4, kCmdSearch, QT_TRANSLATE_NOOP("ToolTip", "Search")},
    ToolButtonEntry{5, kCmdSearchAgain, QT_TRANSLATE_NOOP("ToolTip", "Search Again")},
};

}  // namespace

// The spans point into static arrays and stay valid for the whole run.
std::span<const MenuEntry> CommandStripMenus() {
    return kMenus;
}

std::span<const ToolButtonEntry> CommandStripButtons() {
    return kButtons;
}

// These four get a check mark and an entry in the strip's marks.
bool IsCheckItem(std::uint32_t command) {
    return command == kCmdReverse || command == kCmdPoints || command == kCmdNight ||
           command == kCmdBookmark;
}

// The radio items are found by searching the six Bottom entries.
bool IsRadioItem(std::uint32_t command) {
    for (const MenuItemEntry& item : kBottomItems)
        if (item.command == command) return true;
    return false;
}
