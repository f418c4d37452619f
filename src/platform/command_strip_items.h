#pragma once
// What the command strip carries: the three menus with their items and commands, and the six tool
// buttons in order with the picture each shows and its tooltip.

#include <cstdint>
#include <span>

struct MenuItemEntry {
    const char* text;       // with the mnemonic marked by '&'; null for a separator
    std::uint32_t command;  // 0 for a separator
};

struct MenuEntry {
    const char* title;
    std::span<const MenuItemEntry> items;
};

struct ToolButtonEntry {
    int image;  // which tool picture (platform/tool_pictures.h), shown 16 x 16
    std::uint32_t command;
    const char* toolTip;
};

std::span<const MenuEntry> CommandStripMenus();
std::span<const ToolButtonEntry> CommandStripButtons();

// The items that carry a check mark, and the range that carries the radio mark.
bool IsCheckItem(std::uint32_t command);
bool IsRadioItem(std::uint32_t command);

inline constexpr int kToolImageSize = 16;
