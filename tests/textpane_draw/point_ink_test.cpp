// The points under the letters carry as much ink on the Qt surface as in Qt's own drawing of the
// same pointed word: the surface draws each point on its own, centred in its letter's box, while
// Qt shapes the word and places the points by the font's own rules. Small sizes matter most: there
// the faces' point strokes are under a pixel thick and already grey in Qt's drawing, so a point
// drawn any lighter, cut, or lost shows as a smudge or not at all.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/qt_draw_surface.h"

namespace {

bool IsPoint(QChar c) {
    return c.category() == QChar::Mark_NonSpacing;
}

QString WithoutPoints(const QString& word) {
    QString letters;
    for (QChar c : word) {
        if (!IsPoint(c)) letters += c;
    }
    return letters;
}

// The darkness (255 - grey) summed over the rows from the baseline down.
std::int64_t InkBelow(const QImage& image, int baseline) {
    std::int64_t ink = 0;
    for (int y = baseline; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
    }
    return ink;
}

constexpr int kWidth = 160;
constexpr int kHeight = 48;
constexpr int kRight = 140;  // where the word ends on the right
constexpr int kTop = 8;

// The word as the pane draws it: letters from the right, each in a box its advance wide, and each
// point drawn after its letter in that letter's box. Returns the baseline in logical pixels.
QImage DrawnBySurface(const char16_t* face, std::int32_t size, const QString& word, int* baseline) {
    QtDrawSurface surface(kWidth, kHeight, 96);
    FontRequest request{};
    const std::u16string name(face);
    std::copy(name.begin(), name.end(), request.faceName);
    request.height = size;
    request.weight = kFontWeightNormal;
    surface.SelectObject(surface.CreateFontIndirect(request));
    surface.SetBkMode(BkMode::Transparent);
    const TextMetrics metrics = surface.GetTextMetrics();
    *baseline = kTop + metrics.tmAscent;
    std::int32_t right = kRight;
    for (qsizetype i = 0; i < word.size();) {
        const char16_t letter = word[i].unicode();
        const std::int32_t advance = surface.GetTextExtentExPoint(&letter, 1, 1 << 20).width;
        const Rect box{right - advance, kTop, right, kTop + metrics.tmHeight};
        surface.DrawText(&letter, 1, box);
        for (++i; i < word.size() && IsPoint(word[i]); ++i) {
            const char16_t point = word[i].unicode();
            surface.DrawText(&point, 1, box);
        }
        right -= advance;
    }
    return surface.Image().copy();
}

// The same word (logical order) shaped and drawn right to left by QPainter::drawText in the Qt
// font the surface makes for that face and size, ending at the same right edge and baseline.
QImage DrawnByQt(const char16_t* face, std::int32_t size, const QString& word, int baseline) {
    FontRequest request{};
    const std::u16string name(face);
    std::copy(name.begin(), name.end(), request.faceName);
    request.height = size;
    request.weight = kFontWeightNormal;
    const QFont font = QFontFromRequest(request, 96);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setLayoutDirection(Qt::RightToLeft);
    const QFontMetrics metrics(font, &image);
    painter.drawText(QPointF(kRight - metrics.horizontalAdvance(word), baseline), word);
    painter.end();
    return image;
}

// Words of the first verse of Genesis 12 with patach, segol, sheva, qamats, tsere and hiriq under
// their letters, and a final kaf that reaches below the baseline itself.
const char16_t* const kWords[] = {
    u"\u05D5\u05B7\u05D9\u05BC\u05B9\u05D0\u05DE\u05B6\u05E8",        // vayomer
    u"\u05D0\u05B7\u05D1\u05B0\u05E8\u05B8\u05DD",                    // avram
    u"\u05DC\u05B6\u05DA\u05B0",                                      // lekh
    u"\u05DE\u05B5\u05D0\u05B7\u05E8\u05B0\u05E6\u05B0\u05DA\u05B8",  // me'artsekha
    u"\u05D0\u05B8\u05D1\u05B4\u05D9\u05DA\u05B8",                    // avikha
    u"\u05D4\u05B8\u05D0\u05B8\u05E8\u05B6\u05E5",                    // ha'arets
};

// Our points' ink below the baseline is at least 80 % of what Qt's shaped drawing puts there, in
// the two Culmus faces at the reader's small sizes and at 20 px. The points' ink is what the
// pointed word has more than the same word without points, so descending letters do not count.
TEST(PointInkTest, PointsUnderLettersAreAsDarkAsQtsShapedDrawing) {
    const char16_t* const faces[] = {u"David CLM", u"Frank Ruehl CLM"};
    for (const char16_t* face : faces) {
        if (!QFontDatabase::hasFamily(QString::fromUtf16(face))) {
            GTEST_SKIP() << "the Culmus faces (David CLM, Frank Ruehl CLM) are not installed";
        }
    }
    for (const char16_t* face : faces) {
        for (const std::int32_t size : {13, 14, 16, 20}) {
            for (const char16_t* text : kWords) {
                const QString word = QString::fromUtf16(text);
                SCOPED_TRACE(testing::Message() << QString::fromUtf16(face).toStdString() << " "
                                                << size << " px, " << word.toStdString());
                int baseline = 0;
                const QImage ours = DrawnBySurface(face, size, word, &baseline);
                const QImage oursPlain = DrawnBySurface(face, size, WithoutPoints(word), &baseline);
                const QImage qt = DrawnByQt(face, size, word, baseline);
                const QImage qtPlain = DrawnByQt(face, size, WithoutPoints(word), baseline);
                const std::int64_t ourInk =
                    InkBelow(ours, baseline) - InkBelow(oursPlain, baseline);
                const std::int64_t qtInk = InkBelow(qt, baseline) - InkBelow(qtPlain, baseline);
                if (qtInk <= 0) {
                    ADD_FAILURE() << "Qt drew no points below the baseline";
                    continue;
                }
                EXPECT_GE(ourInk * 10, qtInk * 8) << "ours " << ourInk << ", Qt's " << qtInk;
            }
        }
    }
}

// The pixels below the baseline that the points make darker than mid grey: darker than 128 in the
// pointed word, not in the same word without points.
std::int64_t DarkPointPixels(const QImage& pointed, const QImage& plain, int baseline) {
    std::int64_t dark = 0;
    for (int y = baseline; y < pointed.height(); ++y) {
        for (int x = 0; x < pointed.width(); ++x) {
            dark += qGray(pointed.pixel(x, y)) < 128 && qGray(plain.pixel(x, y)) >= 128;
        }
    }
    return dark;
}

// At David CLM's smallest sizes its patach and qamats bars are under a pixel thick and Qt puts
// them across two pixel rows, grey in both. The surface moves such points onto the pixel grid, so
// the same ink lands in fewer, darker pixels: over the six words, at least 1.4 times as many point
// pixels darker than mid grey as in Qt's shaped drawing of them (Qt's own placement gives 1.0 to
// 1.33 times). Frank Ruehl CLM and larger sizes gain less or nothing, and are held to the ink
// test above only.
TEST(PointInkTest, PointsUnderLettersHaveMoreDarkPixelsThanQtsShapedDrawing) {
    const char16_t* const face = u"David CLM";
    if (!QFontDatabase::hasFamily(QString::fromUtf16(face))) {
        GTEST_SKIP() << "the Culmus face David CLM is not installed";
    }
    for (const std::int32_t size : {13, 14}) {
        std::int64_t ours = 0;
        std::int64_t qt = 0;
        for (const char16_t* text : kWords) {
            const QString word = QString::fromUtf16(text);
            int baseline = 0;
            const QImage pointed = DrawnBySurface(face, size, word, &baseline);
            const QImage plain = DrawnBySurface(face, size, WithoutPoints(word), &baseline);
            ours += DarkPointPixels(pointed, plain, baseline);
            qt += DarkPointPixels(DrawnByQt(face, size, word, baseline),
                                  DrawnByQt(face, size, WithoutPoints(word), baseline), baseline);
        }
        EXPECT_GT(qt, 0) << size << " px: Qt's drawing has no dark point pixels to compare with";
        EXPECT_GE(ours * 10, qt * 14) << size << " px: ours " << ours << ", Qt's " << qt;
    }
}

}  // namespace
