// The user's texts: English as written without a lookup, the lookup's answer with one, and the
// filling in of values that a translation may reorder.

#include "core/ui_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Restores English however a test ends.
struct LookupGuard {
    ~LookupGuard() { SetUiTextLookup({}); }
};

TEST(UiTextTest, EnglishWithoutALookupAndTheLookupsAnswerWithOne) {
    LookupGuard guard;
    EXPECT_EQ(UiText("Messages", "Not Found!"), u"Not Found!");
    // Written in UTF-8, returned as UTF-16: the Hebrew example in the verse hint.
    EXPECT_EQ(UiText("GoToVerse", "or \u05D9\u05D1:\u05D0"), u"or \u05D9\u05D1:\u05D0");

    std::string askedContext;
    SetUiTextLookup([&](const char* context, const char* english) -> std::optional<std::u16string> {
        askedContext = context;
        if (std::string(english) == "Not Found!") return u"\u05DC\u05D0 \u05E0\u05DE\u05E6\u05D0!";
        return std::nullopt;
    });
    EXPECT_EQ(UiText("Messages", "Not Found!"), u"\u05DC\u05D0 \u05E0\u05DE\u05E6\u05D0!");
    EXPECT_EQ(askedContext, "Messages");
    // A text the lookup does not know stays in English.
    EXPECT_EQ(UiText("Messages", "Error"), u"Error");

    SetUiTextLookup({});
    EXPECT_EQ(UiText("Messages", "Not Found!"), u"Not Found!");
}

TEST(UiTextTest, FillsInValuesWhereverTheyStand) {
    struct Case {
        std::u16string_view text;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"There is no chapter %1: it holds chapters 1 to %2.",
         u"There is no chapter 60: it holds chapters 1 to 50."},
        // A translation that names the values in another order.
        {u"%2 ... %1", u"50 ... 60"},
        // The same value twice, and a value at each end.
        {u"%1%1 %2", u"6060 50"},
        // A % that names no given value, or no value at all, stays as written.
        {u"%3 %0 % %a 100%", u"%3 %0 % %a 100%"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(FillIn(c.text, {u"60", u"50"}), c.expected);
    // A value that itself holds a %1 is not filled in again.
    EXPECT_EQ(FillIn(u"<%1> <%2>", {u"%2", u"x"}), u"<%2> <x>");
}

}  // namespace
