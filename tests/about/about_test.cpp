// The update check's address, the product id's encoding, and the About box's link font and
// layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/about_box.h"
#include "about/addresses.h"
#include "about/update_check.h"

// Each input goes through EncodeProductId on its own. Letters, digits, '.' and '/' pass through
// and a space becomes '+'. Every other unit becomes '%' and its value in upper-case hexadecimal
// with at least two digits, so '-', '_' and '~' are escaped too, and U+05D0 takes three digits.
TEST(ProductIdEncoding, KeepsLettersDigitsDotsAndSlashesAndEscapesTheRest) {
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    const Case cases[] = {
        {u"Pelmora/Kelvane (Orlimet)", u"Pelmora/Kelvane+%28Orlimet%29"},
        {u"AZaz09./", u"AZaz09./"},
        {u" ", u"+"},
        {u"(", u"%28"},
        {u")", u"%29"},
        {u"&", u"%26"},
        {u"%", u"%25"},
        {u"-_~", u"%2D%5F%7E"},
        {u"\x0001", u"%01"},   // at least two digits
        {u"\x00E9", u"%E9"},   // upper-case hexadecimal
        {u"\x05D0", u"%5D0"},  // above 255: more digits
        {u"a\xFFFFz", u"a%FFFFz"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeProductId(c.in), c.out);
}

TEST(UpdateCheck, TheWholeAddressFitsItsBufferAndIsOpenedOnce) {
    char16_t buffer[kUpdateAddressUnits];
    ASSERT_TRUE(BuildUpdateAddress(buffer));
    const std::u16string expected =
        u"https://update.pelmora.example/cgi-bin/upgrade?p=mips/Pelmora/Kelvane+%28Orlimet%29"
        u"&v=1.83f";
    EXPECT_EQ(std::u16string(buffer), expected);
    // The expected text plus its terminating zero must be strictly shorter than the buffer, so the
    // built address cannot have been cut short.
    EXPECT_LT(expected.size() + 1, kUpdateAddressUnits);

    std::vector<std::u16string> opened;
    // CheckForUpdates builds the same address and passes it to the callback once.
    CheckForUpdates([&](const char16_t* address) { opened.emplace_back(address); });
    EXPECT_EQ(opened, std::vector<std::u16string>{expected});

    OpenMakerSite([&](const char16_t* address) { opened.emplace_back(address); });
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], kMakerAddress);
}

TEST(UpdateCheck, AddressesStayOnReservedExampleDomains) {
    // Nothing the reader opens may reach a real third party.
    for (const std::u16string& address :
         {std::u16string(kMakerAddress), std::u16string(kUpdateServer)}) {
        // The host starts three units after the scheme separator and ends at the next slash, so
        // the whole host name must end in the reserved suffix.
        const std::size_t host = address.find(u"://") + 3;
        const std::u16string name = address.substr(host, address.find(u'/', host) - host);
        EXPECT_TRUE(name.ends_with(u".example")) << std::string(name.begin(), name.end());
    }
    // The link text shown in the box must appear inside the address it opens.
    EXPECT_NE(std::u16string(kMakerAddress).find(kMakerLinkText), std::u16string::npos);
}

TEST(AboutBox, TheLinkFontIsTheButtonsUnderlinedAndExtraBold) {
    // A given face and height are kept as they are; weight 800 and underline hold in every case.
    const LinkFontRequest own = LinkFontFrom(u"Sans", 13, 96);
    EXPECT_EQ(std::u16string(own.faceName), u"Sans");
    EXPECT_EQ(own.height, 13);
    EXPECT_EQ(own.weight, 800);
    EXPECT_TRUE(own.underline);

    // No face and no height: Tahoma at 10 points, the product before the truncating division.
    const struct {
        std::int32_t dpi;
        std::int32_t height;
    } cases[] = {{96, -13}, {72, -10}, {120, -16}, {130, -18}};
    for (const auto& c : cases) {
        const LinkFontRequest fallback = LinkFontFrom(u"", 0, c.dpi);
        EXPECT_EQ(std::u16string(fallback.faceName), u"Tahoma");
        EXPECT_EQ(fallback.height, c.height) << c.dpi;  // 130 * 10 / 72 = 18; 130 / 72 * 10 = 10
        EXPECT_EQ(fallback.weight, 800);
        EXPECT_TRUE(fallback.underline);
    }
}

TEST(AboutBox, DialogUnitsBecomePixelsByTheDialogFont) {
    // A 6 x 13 average character: x in quarters of 6, y in eighths of 13, truncated.
    EXPECT_EQ(DialogBoxToPixels(kAboutDialogBox, 6, 13), (DialogBox{0, 0, 195, 138}));
    // As a worked example of the rule, 7 horizontal dialog units would give 7 * 6 / 4 = 10 pixels,
    // and 24 vertical units would give 24 * 13 / 8 = 39.
    EXPECT_EQ(DialogBoxToPixels(kVersionBox, 6, 13), (DialogBox{10, 39, 67, 13}));
    EXPECT_EQ(DialogBoxToPixels(kLinkBox, 6, 13), (DialogBox{10, 94, 150, 13}));
    // A zero width and height stay zero after the conversion.
    EXPECT_EQ(DialogBoxToPixels(kLogoBox, 6, 13), (DialogBox{132, 11, 0, 0}));
}
