// The font chooser's logic on a block of pane settings: what opening shows, what a click on a
// list or a layout button changes, what OK writes and Cancel leaves, and the enumerated faces.

#include "fontchooser/font_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/memory.h"
#include "textpane/test_surface.h"

namespace {

// The value-initialized record leaves the rest of faceName zero, so the copied name ends in a
// terminator as long as it is shorter than the array.
EnumeratedFont Face(std::u16string_view name, std::uint8_t charSet = kDefaultCharset) {
    EnumeratedFont font{};
    std::copy(name.begin(), name.end(), font.faceName);
    font.charSet = charSet;
    return font;
}

// The tests treat kHebrewCharset as the mark of a face with Hebrew letters: only such faces
// trigger the switch to layout 1488 or get picked on a first run.
EnumeratedFont HebrewFace(std::u16string_view name) {
    return Face(name, kHebrewCharset);
}

// FontAsciiBase holds the layout number. The tests use 1488, 224, 128, 97 and 0, where 0 becomes
// 1488 as soon as the dialog opens.
PaneSettings Block(std::u16string_view face, std::int32_t size, std::int32_t layout) {
    PaneSettings block{};
    std::copy(face.begin(), face.end(), block.faceName);
    block.fontSize = size;
    block.FontAsciiBase = layout;
    return block;
}

// The preview's units, first to last.
std::u16string Preview(const FontDialog& dialog) {
    return std::u16string(dialog.previewText);
}

// The 27 units from top down to bottom, as the preview shows a layout.
std::u16string Descending(char16_t top, char16_t bottom) {
    // The range is inclusive. For example, 0x00FA down to 0x00E0 gives 27 units, as does 123 down
    // to 97.
    std::u16string units;
    for (char16_t c = top; c >= bottom; --c) units += c;
    return units;
}

// An exact, case-sensitive search of the listed faces, giving -1 when the name is absent.
int EntryIndex(const FontDialog& dialog, std::u16string_view name) {
    for (std::size_t i = 0; i < dialog.faceEntries.size(); ++i)
        if (dialog.faceEntries[i] == name) return static_cast<int>(i);
    return -1;
}

// Matches the size list's text, such as u"24", not a number. Gives -1 when the text is absent.
int SizeIndex(const FontDialog& dialog, std::u16string_view text) {
    for (std::size_t i = 0; i < dialog.sizes.entries.size(); ++i)
        if (dialog.sizes.entries[i] == text) return static_cast<int>(i);
    return -1;
}

// Google Test builds a new fixture for each test, so the surface's fonts and the dialog start
// fresh every time.
class FontDialogTest : public ::testing::Test {
  protected:
    TestSurface surface;
    FontDialog dialog;

    void SetUp() override {
        // The five faces are unsorted and differ in case, so the opening test can check the sorted
        // order. Two of them report the Hebrew character set.
        surface.installedFonts = {Face(u"Liberation Serif"), HebrewFace(u"David CLM"),
                                  Face(u"arial narrow"), HebrewFace(u"Ezra SIL"),
                                  Face(u"DejaVu Sans")};
    }
    // Clears any injected allocation failure, so a test that stops early cannot leave failures set
    // for the next test.
    void TearDown() override { InjectAllocationFailure(0); }

    // A click on the face list or the size list.
    void ChooseFace(std::u16string_view name) {
        // A failed ASSERT here returns only from this helper, not from the calling test.
        // ApplyFontChoice runs in ListChanged mode, as a real list click would.
        dialog.faceSelection = EntryIndex(dialog, name);
        ASSERT_GE(dialog.faceSelection, 0) << std::string(name.begin(), name.end());
        ApplyFontChoice(dialog, FontChoiceMode::ListChanged);
    }
    // This also runs in ListChanged mode, so a size click re-runs the Hebrew-face switch that a
    // face click makes.
    void ChooseSize(std::u16string_view text) {
        dialog.sizes.selection = SizeIndex(dialog, text);
        ASSERT_GE(dialog.sizes.selection, 0);
        ApplyFontChoice(dialog, FontChoiceMode::ListChanged);
    }
};

}  // namespace

TEST_F(FontDialogTest, OpeningListsTheFacesSortedAndSelectsTheBlocksFace) {
    // "ezra" matches "Ezra SIL" by case-insensitive prefix. The list sorts without regard to case,
    // putting "arial narrow" before "David CLM". Layout 224 checks its button and previews 0xFA
    // down to 0xE0.
    PaneSettings block = Block(u"ezra", 13, 224);
    InitFontDialog(dialog, &block, &surface);
    EXPECT_EQ(dialog.faceEntries,
              (std::vector<std::u16string>{u"arial narrow", u"David CLM", u"DejaVu Sans",
                                           u"Ezra SIL", u"Liberation Serif"}));
    EXPECT_EQ(dialog.faceSelection, 3);  // the first that begins with "ezra", any case
    EXPECT_EQ(dialog.sizes.entries[dialog.sizes.selection], u"13");
    EXPECT_EQ(dialog.checkedButton, kButton224Id);
    EXPECT_EQ(Preview(dialog), Descending(0x00FA, 0x00E0));
    EXPECT_FALSE(dialog.previewFont);  // the preview keeps the dialog's font until a click

    // "Times" is not installed and size 0 is not listed, so both selections stay at -1.
    PaneSettings unknown = Block(u"Times", 0, 128);
    InitFontDialog(dialog, &unknown, &surface);
    EXPECT_EQ(dialog.faceSelection, -1);
    EXPECT_EQ(dialog.sizes.selection, -1);
}

TEST_F(FontDialogTest, AFirstRunSelectsAFaceWithHebrewAndOkStoresIt) {
    struct Case {
        const char* name;
        std::vector<EnumeratedFont> installed;
        std::u16string selected;  // empty: nothing selected
    };
    // On a first run (empty face) the dialog prefers David CLM, then Frank Ruehl CLM, then Ezra
    // SIL. Otherwise it takes the first Hebrew face in sorted order, which is why Keter YG wins
    // over Miriam CLM. A preferred name counts only if that face reports the Hebrew character set.
    const Case cases[] = {
        {"David CLM first",
         {HebrewFace(u"Ezra SIL"), HebrewFace(u"Frank Ruehl CLM"), HebrewFace(u"David CLM"),
          HebrewFace(u"Aharoni CLM")},
         u"David CLM"},
        {"then Frank Ruehl CLM",
         {HebrewFace(u"Ezra SIL"), HebrewFace(u"Aharoni CLM"), HebrewFace(u"Frank Ruehl CLM")},
         u"Frank Ruehl CLM"},
        {"then Ezra SIL", {HebrewFace(u"Miriam CLM"), HebrewFace(u"Ezra SIL")}, u"Ezra SIL"},
        {"else the first Hebrew face in the list",
         {Face(u"Arial"), HebrewFace(u"Miriam CLM"), Face(u"Abyssinica"), HebrewFace(u"Keter YG")},
         u"Keter YG"},
        {"a known name without Hebrew letters is passed over",
         {Face(u"David CLM"), HebrewFace(u"Nachlieli CLM")},
         u"Nachlieli CLM"},
        {"no face with Hebrew letters", {Face(u"Arial"), Face(u"DejaVu Sans")}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.installedFonts = c.installed;
        // Each pass opens on a fresh block, so Cancel is tested from the same first-run state as
        // OK.
        for (const bool ok : {true, false}) {
            PaneSettings block = Block(u"", 0, 0);
            InitFontDialog(dialog, &block, &surface);
            const std::u16string selected =
                dialog.faceSelection >= 0 ? dialog.faceEntries[dialog.faceSelection] : u"";
            EXPECT_EQ(selected, c.selected);
            // OK stores the selected face; Cancel stores nothing, so the next start asks again.
            EndFontDialog(dialog, ok);
            EXPECT_EQ(std::u16string(block.faceName), ok ? c.selected : u"") << ok;
            // Size stays 0 and layout is 1488 on both OK and Cancel, because opening already
            // turned layout 0 into 1488.
            EXPECT_EQ(block.fontSize, 0);
            EXPECT_EQ(block.FontAsciiBase, 1488);
        }
    }
}

TEST_F(FontDialogTest, OpeningTwiceEnumeratesAgainAndListsEachFaceOnce) {
    PaneSettings block = Block(u"Ezra SIL", 24, 1488);
    for (int opening = 0; opening < 2; ++opening) {
        InitFontDialog(dialog, &block, &surface);
        // A count of 5 and not 10 on the second opening shows the enumeration starts from an empty
        // list. EndFontDialog returns true on OK and frees the list.
        EXPECT_EQ(dialog.faces.count, 5u) << opening;
        EXPECT_EQ(dialog.faceEntries.size(), 5u) << opening;
        EXPECT_TRUE(EndFontDialog(dialog, true));
        EXPECT_EQ(dialog.faces.count, 0u);  // freed when the dialog ends
    }
}

TEST_F(FontDialogTest, TheLayoutDecidesTheButtonAndThePreviewAtOpening) {
    struct Case {
        std::int32_t stored;
        std::int32_t layout;  // after opening
        std::int32_t button;
        std::u16string preview;
    };
    // Each row gives the stored layout, the layout after opening, the checked button and the
    // preview range. A button of 0 means no button is checked.
    const Case cases[] = {
        {1488, 1488, kButton5D0Id, Descending(0x05EA, 0x05D0)},
        {224, 224, kButton224Id, Descending(0x00FA, 0x00E0)},
        {128, 128, kButtonStarsId, Descending(0x009A, 0x0080)},
        {97, 97, 0, Descending(123, 97)},                     // no button for layout 97
        {0, 1488, kButton5D0Id, Descending(0x05EA, 0x05D0)},  // 0 becomes 1488 at once
    };
    for (const Case& c : cases) {
        PaneSettings block = Block(u"Ezra SIL", 20, c.stored);
        InitFontDialog(dialog, &block, &surface);
        EXPECT_EQ(block.FontAsciiBase, c.layout) << c.stored;
        EXPECT_EQ(dialog.checkedButton, c.button) << c.stored;
        EXPECT_EQ(Preview(dialog), c.preview) << c.stored;
    }
}

TEST_F(FontDialogTest, LayoutButtonsShowTheirLettersAndMakeAPreviewFont) {
    PaneSettings block = Block(u"Ezra SIL", 20, 1488);
    InitFontDialog(dialog, &block, &surface);
    // A layout click builds a preview font from the current face and the stored size, here 20, and
    // rewrites the preview text.
    ClickLayoutButton(dialog, kButton224Id);
    EXPECT_EQ(Preview(dialog), Descending(0x00FA, 0x00E0));
    EXPECT_TRUE(dialog.previewFont);
    EXPECT_EQ(std::u16string(dialog.previewRequest.faceName), u"Ezra SIL");
    EXPECT_EQ(dialog.previewRequest.height, 20);
    ClickLayoutButton(dialog, kButtonStarsId);
    EXPECT_EQ(Preview(dialog), Descending(0x009A, 0x0080));
    EXPECT_EQ(dialog.checkedButton, kButtonStarsId);
    // Layout clicks never switch to "5D0", even with a Hebrew face chosen.
    EXPECT_EQ(block.FontAsciiBase, 1488);  // nothing is written before OK
}

TEST_F(FontDialogTest, AHebrewFaceSwitchesTheLayoutToUnicode) {
    // The switch happens only for a face clicked in the list that reports the Hebrew character
    // set. DejaVu Sans does not, so "224" stays checked.
    PaneSettings block = Block(u"Liberation Serif", 20, 224);
    InitFontDialog(dialog, &block, &surface);

    ChooseFace(u"DejaVu Sans");  // no Hebrew: "224" stays
    EXPECT_EQ(dialog.checkedButton, kButton224Id);
    EXPECT_EQ(Preview(dialog), Descending(0x00FA, 0x00E0));

    ChooseFace(u"David CLM");
    EXPECT_EQ(dialog.checkedButton, kButton5D0Id);
    EXPECT_EQ(Preview(dialog), Descending(0x05EA, 0x05D0));
    EXPECT_TRUE(dialog.previewFont);
    EXPECT_EQ(std::u16string(dialog.previewRequest.faceName), u"David CLM");

    // With "5D0" selected already a Hebrew face changes nothing; a layout chosen afterwards
    // holds until the face list is clicked again.
    ChooseFace(u"Ezra SIL");
    // Even after the stars layout is clicked, the size click re-applies the switch because Ezra
    // SIL is still selected.
    EXPECT_EQ(dialog.checkedButton, kButton5D0Id);
    ClickLayoutButton(dialog, kButtonStarsId);
    ChooseSize(u"24");  // a size click is a list click too: the Hebrew face switches again
    EXPECT_EQ(dialog.checkedButton, kButton5D0Id);

    // OK writes the selected face, size 24, and the layout the Hebrew face forced.
    EXPECT_TRUE(EndFontDialog(dialog, true));
    EXPECT_EQ(std::u16string(block.faceName), u"Ezra SIL");
    EXPECT_EQ(block.fontSize, 24);
    EXPECT_EQ(block.FontAsciiBase, 1488);
}

TEST_F(FontDialogTest, OnlyTheFirstRecordOfANameDecidesItsCharacterSet) {
    // The same name is enumerated twice, first with the default set. The listed entry keeps that
    // first record, so choosing Twin leaves the stars layout checked.
    surface.installedFonts = {Face(u"Twin"), HebrewFace(u"Twin")};
    PaneSettings block = Block(u"", 0, 128);
    InitFontDialog(dialog, &block, &surface);
    ChooseFace(u"Twin");
    EXPECT_EQ(dialog.checkedButton, kButtonStarsId);
}

TEST_F(FontDialogTest, OkWritesOnlyWhatWasChosen) {
    struct Case {
        const char* name;
        PaneSettings stored;
        std::u16string face;  // chosen in the list; empty: none selected
        std::u16string size;  // chosen in the list; empty: none selected
        std::int32_t button;  // clicked; 0: none
        PaneSettings expected;
    };
    // Fields not chosen keep their stored values. Layout 97 survives OK unless a button is
    // clicked, and layout 0 is written as 1488.
    const Case cases[] = {
        {"face and size", Block(u"Liberation Serif", 16, 128), u"DejaVu Sans", u"24", 0,
         Block(u"DejaVu Sans", 24, 128)},
        {"no size selected keeps the size", Block(u"Liberation Serif", 80, 128), u"DejaVu Sans",
         u"", 0, Block(u"DejaVu Sans", 80, 128)},
        {"no face selected keeps the face", Block(u"Times", 0, 128), u"", u"12", 0,
         Block(u"Times", 12, 128)},
        {"layout 97 kept without a button", Block(u"Liberation Serif", 12, 97), u"", u"", 0,
         Block(u"Liberation Serif", 12, 97)},
        {"layout 97 replaced by a button", Block(u"Liberation Serif", 12, 97), u"", u"",
         kButton224Id, Block(u"Liberation Serif", 12, 224)},
        {"layout 0 becomes 1488", Block(u"Times", 0, 0), u"", u"", 0, Block(u"Times", 0, 1488)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneSettings block = c.stored;
        InitFontDialog(dialog, &block, &surface);
        if (!c.face.empty()) ChooseFace(c.face);
        if (!c.size.empty()) ChooseSize(c.size);
        if (c.button != 0) ClickLayoutButton(dialog, c.button);
        EXPECT_TRUE(EndFontDialog(dialog, true));
        EXPECT_EQ(std::u16string(block.faceName), std::u16string(c.expected.faceName));
        EXPECT_EQ(block.fontSize, c.expected.fontSize);
        EXPECT_EQ(block.FontAsciiBase, c.expected.FontAsciiBase);
        EXPECT_FALSE(dialog.previewFont);  // OK forgets the preview font
    }
}

TEST_F(FontDialogTest, CancelLeavesTheBlockSaveForALayoutOfZero) {
    // Cancel writes nothing chosen in the dialog. Only the opening's change of layout 0 to 1488
    // remains, and the face list is freed either way.
    for (const std::int32_t layout : {224, 0}) {
        PaneSettings block = Block(u"Liberation Serif", 16, layout);
        InitFontDialog(dialog, &block, &surface);
        ChooseFace(u"David CLM");
        ChooseSize(u"32");
        ClickLayoutButton(dialog, kButtonStarsId);
        EXPECT_FALSE(EndFontDialog(dialog, false));
        EXPECT_EQ(std::u16string(block.faceName), u"Liberation Serif");
        EXPECT_EQ(block.fontSize, 16);
        EXPECT_EQ(block.FontAsciiBase, layout == 0 ? 1488 : layout);
        EXPECT_EQ(dialog.faces.count, 0u);
    }
}

TEST(FaceList, RecordsComeInBlocksOf25AndAFailedBlockEndsTheEnumeration) {
    TestSurface surface;
    // Sixty faces, "Face 100" to "Face 159", fill three blocks of 25, 25 and 10. FaceAt(59) is the
    // last one.
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Face " + std::to_string(100 + i);
        surface.installedFonts.push_back(Face(std::u16string(name.begin(), name.end())));
    }
    FaceList list;
    int calls = 0;
    const auto add = [&](const EnumeratedFont& font) {
        ++calls;
        return AddFontFace(list, font);
    };
    surface.EnumFonts(add);
    EXPECT_EQ(list.count, 60u);
    EXPECT_EQ(list.blocks.size(), 3u);
    EXPECT_EQ(std::u16string(FaceAt(list, 59).faceName), u"Face 159");
    // Freeing empties the list, so the second enumeration starts again at count 0.
    FreeFaceList(list);
    EXPECT_TRUE(list.blocks.empty());

    // The second block cannot be had: the 26th face stops the enumeration, 25 stay listed.
    calls = 0;
    // The second block is the second allocation to fail. Adding the 26th face fails, the
    // enumeration stops there after 26 calls, and the first block's 25 faces stay listed.
    InjectAllocationFailure(2);
    surface.EnumFonts(add);
    InjectAllocationFailure(0);
    EXPECT_EQ(calls, 26);
    EXPECT_EQ(list.count, 25u);
    EXPECT_EQ(list.blocks.size(), 1u);
}

TEST(FaceList, ALongFaceNameIsCutToTheRecordsLength) {
    FaceList list;
    EnumeratedFont font{};
    std::fill(font.faceName, font.faceName + kFaceNameUnits, u'x');  // no terminator at all
    // A return of 1 means the face was added. The stored name keeps kFaceNameUnits - 1 units, so
    // it ends in a terminator.
    ASSERT_EQ(AddFontFace(list, font), 1);
    EXPECT_EQ(std::u16string(FaceAt(list, 0).faceName).size(), std::size_t(kFaceNameUnits - 1));
}
