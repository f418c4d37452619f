#pragma once
// The numbers the window system hands to the main window's handlers: menu and tool-button
// commands, virtual-key codes, scroll-bar requests and window messages. They keep the handheld's
// values so the menu resource, the tool buttons and a second copy's request stay compatible.

#include <cstdint>

// Commands (menu items and tool buttons).
inline constexpr std::uint32_t kCmdChooseArticleHidden = 107;  // no menu item or button
inline constexpr std::uint32_t kCmdNextArticle = 109;
inline constexpr std::uint32_t kCmdPreviousArticle = 110;
inline constexpr std::uint32_t kCmdSearch = 116;
inline constexpr std::uint32_t kCmdSearchAgain = 117;
inline constexpr std::uint32_t kCmdChooseArticle = 119;  // also sent by a second copy
inline constexpr std::uint32_t kCmdReverse = 122;
inline constexpr std::uint32_t kCmdBookmark = 123;
inline constexpr std::uint32_t kCmdPoints = 140;     // vowel points shown or hidden
inline constexpr std::uint32_t kCmdNight = 141;      // night colours on or off
inline constexpr std::uint32_t kCmdGoToVerse = 152;  // the Go to Verse dialog
inline constexpr std::uint32_t kCmdCheckForUpdates = 129;
inline constexpr std::uint32_t kCmdAbout = 40004;
inline constexpr std::uint32_t kCmdExit = 40005;
inline constexpr std::uint32_t kCmdFont = 40006;
inline constexpr std::uint32_t kCmdBack = 150;     // the place before the last jump
inline constexpr std::uint32_t kCmdForward = 151;  // undoes a Back
// The article on paper: written to a PDF file, or printed.
inline constexpr std::uint32_t kCmdExportPdf = 40020;
inline constexpr std::uint32_t kCmdPrint = 40021;

// The Bottom menu: the command is 400 plus the fraction code (tens: numerator, units: denominator).
inline constexpr std::uint32_t kCmdBottomBase = 400;
inline constexpr std::uint32_t kCmdBottomNone = 401;
inline constexpr std::uint32_t kCmdBottomHalf = 412;
inline constexpr std::uint32_t kCmdBottomThird = 413;
inline constexpr std::uint32_t kCmdBottomQuarter = 414;
inline constexpr std::uint32_t kCmdBottomTwoThirds = 423;
inline constexpr std::uint32_t kCmdBottomThreeQuarters = 434;
inline constexpr std::uint32_t kCmdBottomFirst = 401;  // range of the radio mark
inline constexpr std::uint32_t kCmdBottomLast = 434;

// Virtual-key codes.
inline constexpr std::uint32_t kVkReturn = 0x0D;
inline constexpr std::uint32_t kVkPrior = 0x21;  // Page Up
inline constexpr std::uint32_t kVkNext = 0x22;   // Page Down
inline constexpr std::uint32_t kVkLeft = 0x25;
inline constexpr std::uint32_t kVkUp = 0x26;
inline constexpr std::uint32_t kVkRight = 0x27;
inline constexpr std::uint32_t kVkDown = 0x28;

// Scroll-bar requests.
inline constexpr std::uint32_t kSbLineUp = 0;
inline constexpr std::uint32_t kSbLineDown = 1;
inline constexpr std::uint32_t kSbPageUp = 2;
inline constexpr std::uint32_t kSbPageDown = 3;
inline constexpr std::uint32_t kSbThumbPosition = 4;
inline constexpr std::uint32_t kSbThumbTrack = 5;
inline constexpr std::uint32_t kSbTop = 6;
inline constexpr std::uint32_t kSbBottom = 7;
inline constexpr std::uint32_t kSbEndScroll = 8;

// Window messages the main window handles beyond the usual ones.
inline constexpr std::uint32_t kMsgCloseMainWindow = 0x3FF;  // 1023: destroy the main window
inline constexpr std::uint32_t kSwpNoActivate = 0x10;        // a WINDOWPOS flag
inline constexpr std::uint32_t kSwpUpperBits = 0xFFFF0000;   // with kSwpNoActivate: close

// The size word that stands for the remembered client size in RelayoutPanes.
inline constexpr std::uint32_t kRememberedSize = 0xBAADF00D;
