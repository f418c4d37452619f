#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt_draw_surface.h"

namespace {

const char16_t kHebrewFace[] = u"Frank Ruehl CLM";

FontRequest Request(const char16_t* face, std::int32_t height,
                    std::int32_t weight = kFontWeightNormal) {
    FontRequest request{};
    std::char_traits<char16_t>::copy(request.faceName, face,
                                     std::char_traits<char16_t>::length(face));
    request.height = height;
    request.weight = weight;
    return request;
}

// A surface with the Hebrew face selected at the given height.
struct HebrewSurface {
    QtDrawSurface surface;
    explicit HebrewSurface(std::int32_t height, std::int32_t width = 120, std::int32_t h = 60)
        : surface(width, h, 96) {
        surface.SelectObject(surface.CreateFontIndirect(Request(kHebrewFace, height)));
    }
};

// Bounding box of the pixels that are (or, with match false, are not) of a colour.
QRect BoundsOf(const QImage& image, QRgb colour, bool match) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) == colour) == match) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Bounding box of the pixels that differ from white; empty when there are none.
QRect InkBounds(const QImage& image) {
    return BoundsOf(image, qRgb(255, 255, 255), false);
}

std::int32_t Advance(DrawSurface& surface, char16_t unit) {
    return surface.GetTextExtentExPoint(&unit, 1, 1 << 20).width;
}

class QtSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromUtf16(kHebrewFace)))
            << "the Culmus fonts are not installed";
    }
};

TEST_F(QtSurfaceTest, FontHeightsGiveTheirMetrics) {
    QtDrawSurface surface(10, 10, 96);
    const FontHandle small = surface.CreateFontIndirect(Request(kHebrewFace, 12));
    const FontHandle large = surface.CreateFontIndirect(Request(kHebrewFace, 24));
    ASSERT_TRUE(small && large);

    const FontHandle original = surface.SelectObject(small);
    const TextMetrics smallMetrics = surface.GetTextMetrics();
    surface.SelectObject(large);
    const TextMetrics largeMetrics = surface.GetTextMetrics();
    EXPECT_GT(largeMetrics.tmHeight, smallMetrics.tmHeight);
    EXPECT_GT(largeMetrics.tmMaxCharWidth, smallMetrics.tmMaxCharWidth);
    EXPECT_EQ(largeMetrics.tmHeight, largeMetrics.tmAscent + largeMetrics.tmDescent);
    EXPECT_EQ(largeMetrics.tmCharSet, kHebrewCharset);

    EXPECT_EQ(surface.SelectObject(original), large);
    EXPECT_TRUE(surface.DeleteObject(small));
    EXPECT_FALSE(surface.DeleteObject(small));
}

// Two handles may ask for the same font (both panes use the face at one size): each keeps
// drawing as that font after the other is deleted, and a font asked for differently (bold) is
// not taken for it.
TEST_F(QtSurfaceTest, FontsAskedForTwiceDrawAlikeAndOutliveEachOther) {
    const std::u16string text = u"\u05E9\u05B8\u05DC\u05D5\u05DD";
    const auto n = std::int32_t(text.size());
    QtDrawSurface one(120, 90, 96);
    one.SelectObject(one.CreateFontIndirect(Request(kHebrewFace, 20)));
    for (int y : {5, 35}) one.ExtTextOut(10, y, false, nullptr, text.data(), n);

    QtDrawSurface twice(120, 90, 96);
    const FontHandle first = twice.CreateFontIndirect(Request(kHebrewFace, 20));
    const FontHandle second = twice.CreateFontIndirect(Request(kHebrewFace, 20));
    const FontHandle bold = twice.CreateFontIndirect(Request(kHebrewFace, 20, kFontWeightBold));
    ASSERT_TRUE(first && second && bold && first != second);
    twice.SelectObject(first);
    twice.ExtTextOut(10, 5, false, nullptr, text.data(), n);
    twice.SelectObject(second);
    EXPECT_TRUE(twice.DeleteObject(first));
    EXPECT_FALSE(twice.DeleteObject(first));
    EXPECT_EQ(twice.SelectObject(second), second);
    twice.ExtTextOut(10, 35, false, nullptr, text.data(), n);
    EXPECT_TRUE(twice.Image() == one.Image());

    twice.SelectObject(bold);
    EXPECT_GT(Advance(twice, u'\u05E9') + Advance(twice, u'\u05DD'),
              Advance(one, u'\u05E9') + Advance(one, u'\u05DD'));
    twice.ExtTextOut(10, 65, false, nullptr, text.data(), n);
    one.ExtTextOut(10, 65, false, nullptr, text.data(), n);
    EXPECT_FALSE(twice.Image() == one.Image());
}

TEST_F(QtSurfaceTest, HeightZeroIsTenPointsAtTheSurfaceDpi) {
    QtDrawSurface surface(10, 10, 144);
    EXPECT_EQ(surface.GetDeviceCaps(DeviceCap::LogPixelsY), 144);
    const FontHandle font = surface.CreateFontIndirect(Request(kHebrewFace, 0));
    EXPECT_EQ(surface.FontOf(font).pixelSize(), 20);
    const FontHandle bold = surface.CreateFontIndirect(Request(kHebrewFace, 0, kFontWeightBold));
    EXPECT_TRUE(surface.FontOf(bold).bold());
}

TEST_F(QtSurfaceTest, FitCountsAgreeWithSummedAdvances) {
    HebrewSurface s(18);
    // Letters, points (Unicode and layout 128's point position) and a space.
    const std::u16string text =
        u"\u05E9\u05B8\u05DC\u05D5\u05DD \u05E2\u00C4\u05D5\u05DC\u05B4\u05DD";
    const std::int32_t n = std::int32_t(text.size());
    std::int32_t sum = 0;
    std::vector<std::int32_t> prefix{0};
    for (char16_t unit : text) {
        sum += Advance(s.surface, unit);
        prefix.push_back(sum);
    }
    EXPECT_EQ(s.surface.GetTextExtentExPoint(text.data(), n, 0).width, sum);
    for (std::int32_t limit = 0; limit <= sum + 1; ++limit) {
        std::int32_t expectedFit = 0;
        while (expectedFit < n && prefix[expectedFit + 1] <= limit) ++expectedFit;
        EXPECT_EQ(s.surface.GetTextExtentExPoint(text.data(), n, limit).fit, expectedFit)
            << "limit " << limit;
    }
}

TEST_F(QtSurfaceTest, PointsHaveNoAdvance) {
    HebrewSurface s(18);
    for (char16_t point :
         {u'\u05B4', u'\u05B8', u'\u05B9', u'\u05BB', char16_t(0xC4), char16_t(0xC9)}) {
        EXPECT_EQ(Advance(s.surface, point), 0) << std::hex << int(point);
    }
    EXPECT_GT(Advance(s.surface, u'\u05D0'), 0);
}

// Units of the 8-bit layouts are measured and drawn as the Hebrew they stand for.
TEST_F(QtSurfaceTest, EightBitLayoutsShowHebrew) {
    struct {
        char16_t unit;
        char16_t hebrew;
    } const cases[] = {{0xE0, u'\u05D0'}, {0x80, u'\u05D0'}, {0xF9, u'\u05E9'}, {0xB2, u'\uFB48'}};
    for (const auto& c : cases) {
        HebrewSurface legacy(24, 40, 40);
        HebrewSurface unicode(24, 40, 40);
        EXPECT_EQ(Advance(legacy.surface, c.unit), Advance(unicode.surface, c.hebrew));
        legacy.surface.DrawText(&c.unit, 1, Rect{0, 0, 40, 40});
        unicode.surface.DrawText(&c.hebrew, 1, Rect{0, 0, 40, 40});
        EXPECT_FALSE(InkBounds(unicode.surface.Image()).isEmpty());
        EXPECT_TRUE(legacy.surface.Image() == unicode.surface.Image()) << std::hex << int(c.unit);
    }
    // The comparison can fail: another letter draws differently.
    HebrewSurface alef(24, 40, 40);
    HebrewSurface bet(24, 40, 40);
    alef.surface.DrawText(u"\u00E0", 1, Rect{0, 0, 40, 40});
    bet.surface.DrawText(u"\u05D1", 1, Rect{0, 0, 40, 40});
    EXPECT_FALSE(alef.surface.Image() == bet.surface.Image());
}

// The units are drawn in the order given: Qt must not reorder a Hebrew run.
TEST_F(QtSurfaceTest, RunsAreDrawnInTheOrderGiven) {
    HebrewSurface run(20);
    HebrewSurface oneByOne(20);
    run.surface.SetBkMode(BkMode::Transparent);
    oneByOne.surface.SetBkMode(BkMode::Transparent);
    run.surface.ExtTextOut(10, 5, false, nullptr, u"\u05D0\u05D1 (\u05D2", 5);
    std::int32_t x = 10;
    for (char16_t unit : std::u16string(u"\u05D0\u05D1 (\u05D2")) {
        oneByOne.surface.ExtTextOut(x, 5, false, nullptr, &unit, 1);
        x += Advance(oneByOne.surface, unit);
    }
    EXPECT_TRUE(run.surface.Image() == oneByOne.surface.Image());
}

TEST_F(QtSurfaceTest, DrawTextCentresTheCellInTheBox) {
    HebrewSurface s(20);
    s.surface.SetBkMode(BkMode::Opaque);
    s.surface.SetBkColor(0x00FFFF);
    const Rect box{10, 10, 110, 50};
    const std::u16string text = u"\u05D0\u05D1";
    const TextExtent extent = s.surface.GetTextExtentExPoint(text.data(), 2, 1000);
    s.surface.DrawText(text.data(), 2, box);

    // The opaque cell is the text's extent by the line height, centred both ways.
    const QRect cell((box.left + box.right - extent.width) / 2,
                     (box.top + box.bottom - extent.height) / 2, extent.width, extent.height);
    EXPECT_EQ(BoundsOf(s.surface.Image(), qRgb(255, 255, 0), true), cell);
    EXPECT_TRUE(QRect(10, 10, 100, 40).contains(InkBounds(s.surface.Image())));
}

TEST_F(QtSurfaceTest, DrawTextIsClippedToItsBox) {
    HebrewSurface s(24, 120, 60);
    s.surface.SetBkColor(0x00FFFF);
    const Rect box{40, 20, 70, 34};  // narrower and lower than the text
    s.surface.DrawText(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", -1, box);
    const QRect ink = InkBounds(s.surface.Image());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink, QRect(40, 20, 30, 14));  // the opaque cell covers the whole box
}

TEST_F(QtSurfaceTest, PointsStandOverTheirLetters) {
    // Display order: a point stands just before the letter that carries it.
    HebrewSurface letter(28, 80, 60);
    HebrewSurface pointed(28, 80, 60);
    letter.surface.SetBkMode(BkMode::Transparent);
    pointed.surface.SetBkMode(BkMode::Transparent);
    const Rect box{0, 0, 80, 60};
    letter.surface.DrawText(u"\u05D1\u05D3", 2, box);
    pointed.surface.DrawText(u"\u05D1\u05B4\u05D3", 3, box);

    // The point's ink is what the second picture has more; it lies under the second letter.
    const std::int32_t betWidth = Advance(letter.surface, u'\u05D1');
    const std::int32_t daletWidth = Advance(letter.surface, u'\u05D3');
    const std::int32_t left = (80 - betWidth - daletWidth) / 2;
    QRect point;
    const QImage& a = letter.surface.Image();
    const QImage& b = pointed.surface.Image();
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) point |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(point.isEmpty());
    EXPECT_GE(point.left(), left + betWidth);
    EXPECT_LT(point.right(), left + betWidth + daletWidth);
    EXPECT_NEAR(point.center().x(), left + betWidth + daletWidth / 2.0, 2.0);

    // Alone in a box, a point is centred in it.
    HebrewSurface alone(28, 80, 60);
    alone.surface.DrawText(u"\u05B4", 1, Rect{30, 0, 50, 60});
    const QRect ink = InkBounds(alone.surface.Image());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 40.0, 1.5);
}

// A point drawn in its letter's box (the holam in its three-pixel box) shows whole, as in a box
// far larger than its ink, at every size the font chooser offers.
TEST_F(QtSurfaceTest, PointsShowWholeAtEverySize) {
    const char16_t* faces[] = {kHebrewFace, u"David CLM", u"Ezra SIL"};
    // Below the letter, above it (holam, Unicode and layout 128), and the dagesh inside it.
    const char16_t points[] = {u'\u05B4', u'\u05B8',      u'\u05BB',
                               u'\u05B9', char16_t(0xC9), u'\u05BC'};
    for (const char16_t* face : faces) {
        for (std::int32_t size : {10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72}) {
            QtDrawSurface tight(160, 200, 96);
            QtDrawSurface roomy(160, 200, 96);
            tight.SelectObject(tight.CreateFontIndirect(Request(face, size)));
            roomy.SelectObject(roomy.CreateFontIndirect(Request(face, size)));
            const std::int32_t height = tight.GetTextMetrics().tmHeight;
            for (char16_t point : points) {
                SCOPED_TRACE(testing::Message()
                             << "size " << size << " point " << std::hex << int(point));
                const bool holam = point == u'\u05B9' || point == char16_t(0xC9);
                const std::int32_t width = holam ? 3 : size / 2;
                tight.FillRect(Rect{0, 0, 160, 200}, tight.GetStockObject(StockBrush::White));
                roomy.FillRect(Rect{0, 0, 160, 200}, roomy.GetStockObject(StockBrush::White));
                const Rect box{60, 60, 60 + width, 60 + height};
                tight.DrawText(&point, 1, box);
                // Same centre, 50 pixels more on every side.
                roomy.DrawText(&point, 1,
                               Rect{box.left - 50, box.top - 50, box.right + 50, box.bottom + 50});
                ASSERT_FALSE(InkBounds(roomy.Image()).isEmpty());
                EXPECT_TRUE(tight.Image() == roomy.Image());
            }
        }
    }
}

// A letter is still cut at its box: only points may leave it.
TEST_F(QtSurfaceTest, LettersAreClippedToTheirBox) {
    HebrewSurface s(40, 120, 80);
    const Rect box{40, 20, 52, 34};  // narrower and lower than the letter
    s.surface.SetBkMode(BkMode::Transparent);
    s.surface.DrawText(u"\u05E9", 1, box);
    const QRect ink = InkBounds(s.surface.Image());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(40, 20, 12, 14).contains(ink));
}

// The surface tells the rectangle it changed once per showing: the window copies only that.
TEST_F(QtSurfaceTest, ReportsTheRectangleItChanged) {
    HebrewSurface s(20, 200, 100);
    (void)s.surface.TakeChangedRect();  // the new image itself
    int calls = 0;
    s.surface.SetChangedCallback([&] { ++calls; });
    s.surface.FillRect(Rect{10, 10, 30, 20}, s.surface.GetStockObject(StockBrush::Black));
    s.surface.SetBkMode(BkMode::Transparent);
    s.surface.DrawText(u"\u05D0", 1, Rect{100, 40, 140, 80});
    EXPECT_EQ(calls, 1);
    const QRect changed = s.surface.TakeChangedRect();
    EXPECT_TRUE(changed.contains(QRect(10, 10, 20, 10)));
    EXPECT_TRUE(changed.contains(InkBounds(s.surface.Image())));
    EXPECT_TRUE(QRect(10, 10, 130, 70).contains(changed));
    EXPECT_TRUE(s.surface.TakeChangedRect().isEmpty());
    s.surface.FillRect(Rect{0, 90, 5, 95}, s.surface.GetStockObject(StockBrush::Black));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.surface.TakeChangedRect(), QRect(0, 90, 5, 5));
}

// A resize gives a white picture: the caller draws it all again, and nothing of the old one may
// stay where the new layout draws nothing.
TEST_F(QtSurfaceTest, ResizeStartsFromWhite) {
    for (QSize size : {QSize(100, 60), QSize(200, 120), QSize(40, 30)}) {
        HebrewSurface s(20, 100, 60);
        s.surface.FillRect(Rect{0, 0, 100, 60}, s.surface.GetStockObject(StockBrush::Black));
        s.surface.Resize(size.width(), size.height());
        EXPECT_EQ(s.surface.Image().size(), size);
        EXPECT_TRUE(InkBounds(s.surface.Image()).isEmpty()) << size.width();
        EXPECT_EQ(s.surface.TakeChangedRect(), QRect(QPoint(0, 0), size));
    }
}

// At device pixel ratio 2 the picture has twice the pixels each way while every measure stays
// logical, and text is drawn at the finer grain rather than enlarged.
TEST_F(QtSurfaceTest, DevicePixelRatioKeepsLogicalMeasures) {
    QtDrawSurface single(100, 60, 96, 1.0);
    QtDrawSurface twice(100, 60, 96, 2.0);
    EXPECT_EQ(twice.Image().size(), QSize(200, 120));
    const std::u16string text = u"\u05E9\u05B8\u05DC\u05D5\u05DD";
    for (QtDrawSurface* surface : {&single, &twice}) {
        surface->SelectObject(surface->CreateFontIndirect(Request(kHebrewFace, 20)));
        surface->SetBkMode(BkMode::Transparent);
        surface->DrawText(text.data(), 5, Rect{0, 0, 100, 60});
        surface->FillRect(Rect{10, 50, 20, 55}, surface->GetStockObject(StockBrush::Black));
    }
    EXPECT_EQ(single.GetTextExtentExPoint(text.data(), 5, 60).width,
              twice.GetTextExtentExPoint(text.data(), 5, 60).width);
    EXPECT_EQ(single.GetTextMetrics().tmHeight, twice.GetTextMetrics().tmHeight);
    EXPECT_EQ(BoundsOf(twice.Image(), qRgb(0, 0, 0), true).bottom(), 2 * 55 - 1);
    const QRect small = InkBounds(single.Image().copy(0, 0, 100, 45));
    const QRect large = InkBounds(twice.Image().copy(0, 0, 200, 90));
    EXPECT_NEAR(large.width(), 2 * small.width(), 3);
    EXPECT_NEAR(large.height(), 2 * small.height(), 3);
    // Not the small picture doubled: that would repeat every column in pairs.
    const QImage doubled = single.Image().scaled(200, 120);
    EXPECT_FALSE(doubled == twice.Image().copy().convertToFormat(doubled.format()));
}

TEST_F(QtSurfaceTest, ExtTextOutFillsOnlyWhatItIsAskedTo) {
    HebrewSurface s(20);
    s.surface.SetBkColor(0x00FFFF);
    s.surface.SetBkMode(BkMode::Transparent);
    const Rect rect{0, 0, 30, 40};
    s.surface.ExtTextOut(50, 10, true, &rect, u"\u05D0", 1);
    const QImage& image = s.surface.Image();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(image.pixel(29, 39)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(image.pixel(30, 40)), QColor(Qt::white));
    // Transparent mode: the letter's cell keeps the white under it.
    EXPECT_EQ(QColor(image.pixel(50, 10)), QColor(Qt::white));
    EXPECT_FALSE(InkBounds(image.copy(50, 10, 30, 30)).isEmpty());
}

TEST_F(QtSurfaceTest, ColoursAreBlueGreenRed) {
    QtDrawSurface surface(30, 10, 96);
    struct {
        Colour colour;
        QColor expected;
    } const cases[] = {{0x0000FF, QColor(255, 0, 0)},
                       {0xFF0000, QColor(0, 0, 255)},
                       {0x00FFFF, QColor(255, 255, 0)},
                       {0x00FFFFEE, QColor(0xEE, 0xFF, 0xFF)}};
    int x = 0;
    for (const auto& c : cases) {
        const BrushHandle brush = surface.CreateSolidBrush(c.colour);
        surface.FillRect(Rect{x, 0, x + 5, 10}, brush);
        EXPECT_EQ(QColor(surface.Image().pixel(x + 2, 5)), c.expected);
        EXPECT_TRUE(surface.DeleteObject(brush));
        x += 5;
    }
    surface.FillRect(Rect{0, 0, 30, 10}, surface.GetStockObject(StockBrush::Null));
    EXPECT_EQ(QColor(surface.Image().pixel(2, 5)), QColor(255, 0, 0));
}

TEST_F(QtSurfaceTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    QtDrawSurface surface(60, 40, 96);
    const PenHandle red = surface.CreatePen(0x0000FF);
    const BrushHandle yellow = surface.CreateSolidBrush(0x00FFFF);
    const PenHandle oldPen = surface.SelectObject(red);
    const BrushHandle oldBrush = surface.SelectObject(yellow);

    surface.Rectangle(10, 5, 50, 6);  // one pixel high: a line
    surface.Rectangle(10, 20, 20, 30);
    const QImage& image = surface.Image();
    const QColor redColour(255, 0, 0);
    EXPECT_EQ(InkBounds(image.copy(0, 0, 60, 15)), QRect(10, 5, 40, 1));
    EXPECT_EQ(QColor(image.pixel(49, 5)), redColour);
    EXPECT_EQ(QColor(image.pixel(10, 20)), redColour);
    EXPECT_EQ(QColor(image.pixel(19, 29)), redColour);
    EXPECT_EQ(QColor(image.pixel(15, 25)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(image.pixel(20, 25)), QColor(Qt::white));  // right edge excluded

    EXPECT_EQ(surface.SelectObject(oldPen), red);
    EXPECT_EQ(surface.SelectObject(oldBrush), yellow);
}

TEST_F(QtSurfaceTest, BitmapsAreCopiedUnscaledAndTheImageSaves) {
    QtDrawSurface surface(30, 30, 96);
    Bitmap box{9, 9, std::vector<Colour>(81, 0xFFFFFF)};
    for (int i = 0; i < 9; ++i) {
        box.pixels[i] = box.pixels[72 + i] = box.pixels[i * 9] = box.pixels[i * 9 + 8] = 0;
    }
    surface.BitBlt(7, 11, box);
    EXPECT_EQ(InkBounds(surface.Image()), QRect(7, 11, 9, 9));
    EXPECT_EQ(QColor(surface.Image().pixel(11, 15)), QColor(Qt::white));

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("surface.png");
    ASSERT_TRUE(surface.SaveImage(path));
    QImage saved(path);
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB32) == surface.Image());
}

TEST_F(QtSurfaceTest, EnumFontsReportsHebrewFaces) {
    QtDrawSurface surface(10, 10, 96);
    bool sawHebrewFace = false;
    int calls = 0;
    surface.EnumFonts([&](const EnumeratedFont& face) {
        ++calls;
        if (std::u16string(face.faceName) == kHebrewFace) {
            sawHebrewFace = face.charSet == kHebrewCharset;
        }
        return 1;
    });
    EXPECT_TRUE(sawHebrewFace);
    int stoppedAfter = 0;
    surface.EnumFonts([&](const EnumeratedFont&) { return ++stoppedAfter < 2 ? 1 : 0; });
    EXPECT_EQ(stoppedAfter, std::min(calls, 2));
}

TEST_F(QtSurfaceTest, EnumFontsListsEachFaceOnceAndOnlyFacesThatDrawHebrewLetters) {
    QtDrawSurface surface(10, 10, 96);
    std::vector<QString> names;
    surface.EnumFonts([&](const EnumeratedFont& face) {
        names.push_back(QString::fromUtf16(face.faceName));
        return 1;
    });
    ASSERT_FALSE(names.empty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
        EXPECT_FALSE(name.contains(u'[')) << "listed with its foundry";
        // The face draws the book's letters: alef, drawn with it, leaves ink.
        QtDrawSurface letters(40, 40, 96);
        letters.SelectObject(
            letters.CreateFontIndirect(Request(name.toStdU16String().c_str(), 24)));
        const char16_t alef = 0x05D0;
        letters.ExtTextOut(8, 4, false, nullptr, &alef, 1);
        EXPECT_FALSE(InkBounds(letters.Image()).isEmpty());
    }
    // Faces of this machine that show the faults: a symbol face, and a face two foundries make.
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith(QStringLiteral("Standard Symbols PS")))
            EXPECT_EQ(std::count(names.begin(), names.end(), QStringLiteral("Standard Symbols PS")),
                      0);
        if (family.startsWith(QStringLiteral("Keter YG")))
            EXPECT_EQ(std::count(names.begin(), names.end(), QStringLiteral("Keter YG")), 1);
    }
}

}  // namespace

// A run of boxed units, the way the pane draws a line, gives the pixels of drawing its units one
// by one through Qt alone (no sprites): letters cut by boxes narrower and lower than their ink,
// points centred in their boxes, a dagesh that may land on its letter's ink and a point queued
// before letters that do not touch it, a letter drawn again over its own ink, on white and on
// coloured paper, at device pixel ratio 1 and 2.
TEST_F(QtSurfaceTest, BoxedRunsDrawWhatUnitByUnitDrawingDraws) {
    using Unit = DrawSurface::BoxedUnit;
    struct RunCase {
        const char* what;
        qreal ratio;
        Colour paper;
        Colour pen;
        std::vector<Unit> units;
    };
    const std::int32_t bet = 22, lamed = 19;  // advances inside the glyphs' ink at 28 px
    const std::vector<Unit> line = {
        {u'\u05D1', 0, Rect{200, 20, 200 + bet, 80}},    // bet
        {u'\u05BC', 0, Rect{200, 20, 200 + bet, 80}},    // its dagesh, inside its ink
        {u'\u05B8', 0, Rect{200, 20, 200 + bet, 80}},    // qamats below it
        {u'\u05DC', 0, Rect{170, 20, 170 + lamed, 80}},  // lamed, cut at its box's top
        {u'\u05DF', 0, Rect{150, 20, 168, 60}},          // final nun, cut at the bottom
        {u'\u05B0', 0, Rect{120, 20, 150, 80}},          // shva alone in a box
        {u'\u05D9', 0, Rect{100, 20, 104, 80}},          // yod in a box narrower than it
        {u'\u05E9', 0, Rect{10, 30, 90, 70}},            // shin centred in a wide box
    };
    std::vector<Unit> twice = line;
    twice.insert(twice.end(), line.begin(), line.end());  // the same ink drawn over again
    const RunCase cases[] = {
        {"a line on white", 1.0, RGB(255, 255, 255), RGB(0, 0, 0), line},
        {"a line on white at ratio 2", 2.0, RGB(255, 255, 255), RGB(0, 0, 0), line},
        {"a line on dark paper", 1.0, RGB(30, 30, 30), RGB(200, 210, 250), line},
        {"a line on coloured paper at ratio 2", 2.0, RGB(255, 240, 200), RGB(0, 0, 160), line},
        {"ink over ink", 1.0, RGB(255, 255, 255), RGB(0, 0, 0), twice},
        {"ink over ink at ratio 2", 2.0, RGB(255, 255, 255), RGB(80, 0, 0), twice},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto draw = [&](bool run) {
            QtDrawSurface surface(260, 100, 96, c.ratio);
            surface.SetGlyphSprites(run);
            surface.SelectObject(surface.CreateFontIndirect(Request(kHebrewFace, 28)));
            const BrushHandle paper = surface.CreateSolidBrush(c.paper);
            surface.FillRect(Rect{0, 0, 260, 100}, paper);
            surface.SetBkMode(BkMode::Transparent);
            surface.SetTextColor(c.pen);
            if (run) {
                surface.DrawBoxedUnits(c.units.data(), std::int32_t(c.units.size()));
            } else {
                for (const Unit& unit : c.units) {
                    surface.DrawTextAs(&unit.unit, &unit.shownAs, 1, unit.box);
                }
            }
            return std::pair(surface.Image().copy(), surface.SpritesDrawn());
        };
        const auto [byQt, none] = draw(false);
        const auto [byRun, sprites] = draw(true);
        const QRgb paper = qRgb(GetRValue(c.paper), GetGValue(c.paper), GetBValue(c.paper));
        ASSERT_FALSE(BoundsOf(byQt, paper, false).isEmpty());
        EXPECT_EQ(none, 0u);
        EXPECT_GT(sprites, 4u);  // most glyphs were copied, not drawn by Qt
        EXPECT_TRUE(byRun == byQt);
        // The cut letters kept inside their boxes.
        const QRect yod = BoundsOf(
            byQt.copy(QRectF(QRectF(96, 0, 12, 100).topLeft() * c.ratio, QSizeF(12, 100) * c.ratio)
                          .toRect()),
            paper, false);
        ASSERT_FALSE(yod.isEmpty());
        EXPECT_GE(yod.left(), int(4 * c.ratio));
        EXPECT_LT(yod.right(), int(8 * c.ratio));
    }
}

// A point drawn over its letter's ink is drawn as Qt draws it there, again over the same letter
// elsewhere, and in another pen over pixels the first one met: the letter is drawn in one pen and
// the point over it in the first pen, then in a second.
TEST_F(QtSurfaceTest, PointsOverInkKeepTheirPen) {
    using Unit = DrawSurface::BoxedUnit;
    const std::int32_t width = 22;
    // A point's box two pixels right of its letter's: the point stands on the letter's right
    // stroke.
    auto box = [&](std::int32_t left) { return Rect{left, 20, left + width, 80}; };
    struct Pass {
        Colour pen;
        std::vector<Unit> units;
    };
    const std::vector<Pass> passes = {
        {RGB(0, 0, 0),
         {{u'\u05D1', 0, box(200)}, {u'\u05D1', 0, box(150)}, {u'\u05D1', 0, box(100)}}},
        {RGB(0, 0, 0), {{u'\u05BC', 0, box(202)}, {u'\u05BC', 0, box(152)}}},
        {RGB(200, 0, 0), {{u'\u05BC', 0, box(102)}}},
    };
    struct Face {
        const char16_t* name;
        std::int32_t size;
        qreal ratio;
    };
    // Points drawn as glyphs (the small face), and points fitted to the pixel grid.
    for (const auto& [face, size, ratio] :
         {Face{u"David CLM", 13, 1.0}, Face{u"David CLM", 13, 2.0}, Face{kHebrewFace, 28, 1.0},
          Face{kHebrewFace, 28, 2.0}}) {
        SCOPED_TRACE(testing::Message() << size << " px at ratio " << ratio);
        auto draw = [&](bool run) {
            QtDrawSurface surface(260, 100, 96, ratio);
            surface.SetGlyphSprites(run);
            surface.SelectObject(surface.CreateFontIndirect(Request(face, size)));
            surface.FillRect(Rect{0, 0, 260, 100}, surface.GetStockObject(StockBrush::White));
            surface.SetBkMode(BkMode::Transparent);
            for (const Pass& pass : passes) {
                surface.SetTextColor(pass.pen);
                if (run) {
                    surface.DrawBoxedUnits(pass.units.data(), std::int32_t(pass.units.size()));
                } else {
                    for (const Unit& unit : pass.units) {
                        surface.DrawTextAs(&unit.unit, &unit.shownAs, 1, unit.box);
                    }
                }
            }
            return std::pair(surface.Image().copy(), surface.SpritesDrawn());
        };
        const auto [byQt, none] = draw(false);
        const auto [byRun, sprites] = draw(true);
        EXPECT_EQ(none, 0u);
        EXPECT_GE(sprites, 5u);  // the letters and the points, none left to Qt's queue
        EXPECT_TRUE(byRun == byQt);
        // The third point is red, the others are not.
        QRect red;
        for (int y = 0; y < byQt.height(); ++y) {
            for (int x = 0; x < byQt.width(); ++x) {
                const QRgb pixel = byQt.pixel(x, y);
                if (qRed(pixel) > qGreen(pixel) + 40) red |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(red.isEmpty());
        EXPECT_GE(red.left(), int(100 * ratio));
        EXPECT_LT(red.right(), int((100 + width) * ratio));
    }
}
