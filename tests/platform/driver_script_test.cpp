// Reading the driver's steps from arguments and scripts.
#include "driver_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/desktop_keys.h"
#include "app/dialog_steps.h"
#include "app/event_codes.h"
#include "platform/qt_event_codes.h"

namespace {

using Kind = DriverStep::Kind;

// Each row gives a step's text and the fields it must yield; a field a kind does not use must stay
// zero or false. Numbers after "scroll:" pick the code and, for some, a position that lands in x:
// "scroll:bottom,4,17" gives kSbThumbPosition, bottomBar and x 17. A key may be named ("End"),
// hexadecimal ("0x25") or decimal ("39").
TEST(DriverScriptTest, ReadsEachKindOfStep) {
    const struct {
        const char* text;
        Kind kind;
        std::uint32_t code;
        bool bottomBar;
        std::int32_t x, y;
    } cases[] = {
        {"command:109", Kind::Command, 109, false, 0, 0},
        {"command:40005", Kind::Command, 40005, false, 0, 0},
        {"key:PageDown", Kind::Key, kVkNext, false, 0, 0},
        {"key:Return", Kind::Key, kVkReturn, false, 0, 0},
        {"key:End", Kind::Key, 0x23, false, 0, 0},
        {"key:0x25", Kind::Key, kVkLeft, false, 0, 0},
        {"key:39", Kind::Key, kVkRight, false, 0, 0},
        {"tap:120,600", Kind::Tap, 0, false, 120, 600},
        {"scroll:top,3", Kind::Scroll, kSbPageDown, false, 0, 0},
        {"scroll:bottom,0", Kind::Scroll, kSbLineUp, true, 0, 0},
        {"scroll:bottom,4,17", Kind::Scroll, kSbThumbPosition, true, 17, 0},
        {"scroll:top,5,0", Kind::Scroll, kSbThumbTrack, false, 0, 0},
        {"resize:640x240", Kind::Resize, 0, false, 640, 240},
        {"scroll:dialog,4,12", Kind::Scroll, kSbThumbPosition, false, 12, 0},
        {"ok", Kind::Ok, 0, false, 0, 0},
        {"cancel", Kind::Cancel, 0, false, 0, 0},
        {"answer:no", Kind::Answer, 7, false, 0, 0},
        {"answer:cancel", Kind::Answer, 2, false, 0, 0},
        {"dialog:key:3", Kind::DialogStep, 0, false, 0, 0},
        {"back", Kind::MouseBack, 0, false, 0, 0},
        {"forward", Kind::MouseForward, 0, false, 0, 0},
        {"drag:463,88,20,106", Kind::Drag, 0, false, 463, 88},
        {"shifttap:5,6", Kind::ShiftTap, 0, false, 5, 6},
        {"selectall:200,300", Kind::SelectAll, 0, false, 200, 300},
        {"copy", Kind::Copy, 0, false, 0, 0},
        {"copyplain", Kind::CopyWithoutPoints, 0, false, 0, 0},
        {"wheel:100,200,-120", Kind::Wheel, 0, false, 100, 200},
        {"secondstart", Kind::SecondStart, 0, false, 0, 0},
        {"pdf:/tmp/out.pdf", Kind::Pdf, 0, false, 0, 0},
        {"menu:0", Kind::Menu, 0, false, 0, 0},
        {"menu:2", Kind::Menu, 2, false, 0, 0},
    };
    // Every row must parse, and the step must keep its whole source text, which scripts can show
    // again.
    for (const auto& c : cases) {
        std::string error;
        const std::optional<DriverStep> step = ParseDriverStep(c.text, &error);
        ASSERT_TRUE(step) << c.text << ": " << error;
        EXPECT_EQ(step->kind, c.kind) << c.text;
        EXPECT_EQ(step->code, c.code) << c.text;
        EXPECT_EQ(step->bottomBar, c.bottomBar) << c.text;
        EXPECT_EQ(step->x, c.x) << c.text;
        EXPECT_EQ(step->y, c.y) << c.text;
        EXPECT_EQ(step->text, c.text);
    }
    // Fields the table has no column for: which bar "dialog" chose, the text after "dialog:", the
    // drag's end point in x1 and y1, the wheel's signed delta in x1, and the pdf path.
    std::string error;
    EXPECT_TRUE(ParseDriverStep("scroll:dialog,1", &error)->dialogBar);
    EXPECT_FALSE(ParseDriverStep("scroll:top,1", &error)->dialogBar);
    EXPECT_EQ(ParseDriverStep("dialog:key:3", &error)->dialogStep, "key:3");
    const std::optional<DriverStep> drag = ParseDriverStep("drag:463,88,20,106", &error);
    EXPECT_EQ(drag->x1, 20);
    EXPECT_EQ(drag->y1, 106);
    EXPECT_EQ(ParseDriverStep("wheel:100,200,-120", &error)->x1, -120);
    EXPECT_EQ(ParseDriverStep("pdf:/tmp/out.pdf", &error)->path, "/tmp/out.pdf");
}

// Modifier names joined by "+" go before the key and are gathered into one mask, so
// "Ctrl+Shift+Plus" yields kVkPlus with kModControl | kModShift.
TEST(DriverScriptTest, KeysWithModifiersHeld) {
    const struct {
        const char* text;
        std::uint32_t key;
        std::uint32_t modifiers;
    } cases[] = {
        {"key:Ctrl+Plus", kVkPlus, kModControl},
        {"key:Ctrl+Shift+Plus", kVkPlus, kModControl | kModShift},
        {"key:Ctrl+Equals", kVkEquals, kModControl},
        {"key:Ctrl+Minus", kVkMinus, kModControl},
        {"key:Ctrl+0", '0', kModControl},  // after a modifier a digit is its key, not a code
        {"key:Shift+Space", kVkSpace, kModShift},
        {"key:Alt+Left", kVkLeft, kModAlt},
        {"key:Alt+A", 'A', kModAlt},
        {"key:Ctrl+0x22", kVkNext, kModControl},
        {"key:Minus", kVkMinus, 0},
    };
    // Each case must parse to its key code and exactly the modifiers named, with zero modifiers
    // when none are named.
    for (const auto& c : cases) {
        std::string error;
        const std::optional<DriverStep> step = ParseDriverStep(c.text, &error);
        ASSERT_TRUE(step) << c.text << ": " << error;
        EXPECT_EQ(step->code, c.key) << c.text;
        EXPECT_EQ(step->modifiers, c.modifiers) << c.text;
    }
    // A modifier with no key, an unknown key name or trailing characters after a digit fails the
    // whole step.
    for (const char* text : {"key:Ctrl+", "key:Ctrl+Nowhere", "key:Alt+", "key:Ctrl+7x"}) {
        std::string error;
        EXPECT_FALSE(ParseDriverStep(text, &error)) << text;
    }
}

// Each text is refused, and the error must quote it so the user can find it. Ranges show here:
// "command:0" and "command:70000" fail while 109 and 40005 parse, a tap may not be negative, and
// "scroll:top,4" fails without a position while "scroll:top,3,5" fails with one.
TEST(DriverScriptTest, RejectsMalformedSteps) {
    for (const char* text : {"",
                             "command",
                             "command:",
                             "command:abc",
                             "command:0",
                             "command:70000",
                             "command:12x",
                             "key:Insert",
                             "key:0",
                             "key:0x100",
                             "key:0x07",
                             "key:0x71",
                             "key:255",
                             "tap:1",
                             "menu:",
                             "menu:-1",
                             "menu:x",
                             "tap:1,2,3",
                             "tap:-1,5",
                             "scroll:left,3",
                             "scroll:top",
                             "scroll:top,8",
                             "scroll:top,4",
                             "scroll:top,3,5",
                             "scroll:top,5,-1",
                             "resize:640",
                             "resize:0x240",
                             "resize:640x",
                             "jump:3",
                             "okay",
                             "answer:maybe",
                             "answer:",
                             "dialog:",
                             "drag:1,2,3",
                             "wheel:1,2",
                             "wheel:1,2,x",
                             "secondstart:1",
                             "drag:1,2,3,4,5",
                             "drag:1,2,-3,4",
                             "shifttap:1",
                             "selectall:",
                             "copy:1",
                             "copyplain:1",
                             "pdf:",
                             "pdf"}) {
        // A fresh error string per text, so one message cannot satisfy the next check.
        std::string error;
        EXPECT_FALSE(ParseDriverStep(text, &error)) << text;
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
}

// ParseDriverStep accepts "dialog:" followed by a step only when ParseDialogStep accepts that
// step, so a bad dialog step stops the script when it is read.
TEST(DriverScriptTest, ADialogStepIsReadOnlyWhenADialogCouldPlayIt) {
    using DK = DialogStepKind;
    // Expected kind, text and number for each dialog step; text and number stay empty or zero when
    // the kind does not take them.
    const struct {
        const char* step;
        DK kind;
        const char* text;
        std::int32_t number;
    } steps[] = {
        {"link", DK::Link, "", 0},
        {"select-all", DK::SelectAll, "", 0},
        {"face:David CLM", DK::Face, "David CLM", 0},
        {"size:24", DK::Size, "24", 0},
        {"layout:***", DK::Layout, "***", 0},
        {"layout:5D0", DK::Layout, "5D0", 0},
        {"wheel:-120", DK::Wheel, "", -120},
        {"wheel:360", DK::Wheel, "", 360},
        {"type:\xd7\x91 x:y", DK::Type, "\xd7\x91 x:y", 0},
        {"type:", DK::Type, "", 0},
        {"key:0", DK::Key, "", 0},
        {"key:27", DK::Key, "", 27},
    };
    // Both parsers are checked on the same step: the driver with the "dialog:" prefix, the dialog
    // reader without it.
    for (const auto& c : steps) {
        std::string error;
        const std::string text = std::string("dialog:") + c.step;
        ASSERT_TRUE(ParseDriverStep(text, &error)) << text << ": " << error;
        const std::optional<DialogStep> step = ParseDialogStep(c.step);
        ASSERT_TRUE(step) << c.step;
        EXPECT_EQ(step->kind, c.kind) << c.step;
        EXPECT_EQ(step->text, c.text) << c.step;
        EXPECT_EQ(step->number, c.number) << c.step;
    }
    // Each refused when the script is read, in the words used for any other bad step.
    for (const char* step : {"choose:3",   "link:now",
                             "Link",       "select-all:1",
                             "face:",      "size:",
                             "layout:",    "layout:97",
                             "layout:5d0", "wheel:",
                             "wheel:1.5",  "wheel:+120",
                             "wheel: 120", "wheel:99999999999",
                             "key:28",     "key:-1",
                             "key:0x05",   "key:",
                             "type",       "press"}) {
        // The refused steps include "layout:5d0" beside the accepted "5D0", so letter case
        // matters; a wheel value takes no "+", space, fraction or out-of-range digits; and dialog
        // keys stop at 27.
        const std::string text = std::string("dialog:") + step;
        std::string error;
        EXPECT_FALSE(ParseDriverStep(text, &error)) << text;
        // The message is exact, the same wording every other unreadable step gets.
        EXPECT_EQ(error, "cannot read the step \"" + text + "\"");
    }
    // A script stops at its first bad step, and the error is prefixed with that step's line number
    // counted from 1, here the third line.
    std::istringstream script("command:116\ndialog:key:1\ndialog:key:30\nok\n");
    std::string error;
    EXPECT_FALSE(ParseDriverScript(script, &error));
    EXPECT_EQ(error, "line 3: cannot read the step \"dialog:key:30\"");
}

// Lines starting with "#" and blank lines yield no step, and surrounding spaces and a trailing
// "\r" are trimmed, so four lines give two steps.
TEST(DriverScriptTest, ScriptSkipsCommentsAndBlankLinesAndNamesTheBadLine) {
    std::istringstream good("# next article, then a page\n\n  command:109  \nkey:PageDown\r\n");
    std::string error;
    const auto steps = ParseDriverScript(good, &error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].code, 109u);
    EXPECT_EQ((*steps)[1].code, kVkNext);

    std::istringstream bad("command:109\n# fine\nkey:Nowhere\n");
    EXPECT_FALSE(ParseDriverScript(bad, &error));
    // rfind from position 0 checks that the message begins with the line prefix.
    EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
}

// Sweeps every decimal key code from 1 to 255: the parser must accept exactly those
// QtKeyForVirtualKey can turn into a Qt key, so a script can never hold a key the driver could not
// press.
TEST(DriverScriptTest, EveryKeyThatIsReadCanBePressed) {
    for (std::uint32_t vk = 1; vk <= 0xFF; ++vk) {
        std::string error;
        // has_value alone decides, and the error text is ignored here.
        const bool read = ParseDriverStep("key:" + std::to_string(vk), &error).has_value();
        EXPECT_EQ(read, QtKeyForVirtualKey(vk).has_value()) << "virtual key " << vk;
    }
}

}  // namespace
