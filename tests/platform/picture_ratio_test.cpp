// The program's own pictures at device pixel ratios 1, 1.5 and 2: the tool buttons' icons, the
// search dialog's keyboard, the index boxes drawn through the Qt surface and the About box's logo,
// by day and by night. Each must come out in pixels made for the ratio: a one-colour picture holds
// its ink and its paper and nothing between, every one-pixel line of a picture is the same number
// of device pixels wide with paper right beside it, and an icon's edges stay as narrow as at
// ratio 1 rather than spreading as an enlarged picture's do. Ink that touches stays joined and
// paper between two lines stays open.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "about/logo.h"
#include "index/index_boxes.h"
#include "index/index_list.h"
#include "platform/about_box.h"
#include "platform/command_strip.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_colours.h"
#include "platform/search_dialog.h"
#include "search/search_keyboard.h"

namespace {

constexpr qreal kRatios[] = {1.0, 1.5, 2.0};

struct NamedPalette {
    const char* name;
    const Palette* colours;
};
const NamedPalette kPalettes[] = {{"day", &kDayPalette}, {"night", &kNightPalette}};

// A picture's source in logical pixels: rows of '#' (ink) and '.' (paper).
using Grid = std::vector<std::string>;

// A one-pixel line in logical pixels: along a column (vertical) or along a row, at `at`, from
// `from` to `to` inclusive, with paper (or the picture's edge) on both sides of every pixel.
struct Line {
    bool vertical;
    int at;
    int from;
    int to;
};

std::string Describe(const Line& line) {
    std::ostringstream out;
    out << (line.vertical ? "column " : "row ") << line.at << " from " << line.from << " to "
        << line.to;
    return out.str();
}

bool InkAt(const Grid& grid, int x, int y) {
    return y >= 0 && y < int(grid.size()) && x >= 0 && x < int(grid[y].size()) && grid[y][x] == '#';
}

// The stretches of a grid's ink, three pixels or longer, that are one pixel wide: ink with no ink
// on either side, along columns and along rows.
std::vector<Line> ThinLines(const Grid& grid) {
    std::vector<Line> lines;
    const int height = int(grid.size());
    const int width = height > 0 ? int(grid[0].size()) : 0;
    for (bool vertical : {true, false}) {
        const int across = vertical ? width : height;
        const int along = vertical ? height : width;
        for (int at = 0; at < across; ++at) {
            int start = -1;
            for (int i = 0; i <= along; ++i) {
                const auto ink = [&](int a, int b) {
                    return vertical ? InkAt(grid, a, b) : InkAt(grid, b, a);
                };
                const bool free = i < along && ink(at, i) && !ink(at - 1, i) && !ink(at + 1, i);
                if (free && start < 0) start = i;
                if (!free && start >= 0) {
                    if (i - start >= 3) lines.push_back(Line{vertical, at, start, i - 1});
                    start = -1;
                }
            }
        }
    }
    return lines;
}

// A line's width in device pixels, or what is wrong with it.
struct LineLook {
    int width = 0;
    std::string fault;
};

// Looks at a line of a picture whose logical origin is at device (0, 0) plus originLogical: the
// device columns (rows for a line along a row) near its logical column that are ink along the
// whole middle third of the line must be side by side, with paper right beside them. The ends are
// left out, where lines meet, since a picture may put a pixel up to a device pixel from where
// its logical position falls.
LineLook LookAt(const QImage& image, qreal ratio, const Line& line, QRgb ink, QRgb paper,
                QPoint originLogical = QPoint()) {
    LineLook look;
    const int acrossOrigin = line.vertical ? originLogical.x() : originLogical.y();
    const int alongOrigin = line.vertical ? originLogical.y() : originLogical.x();
    const int acrossSize = line.vertical ? image.width() : image.height();
    const int alongSize = line.vertical ? image.height() : image.width();
    const auto pixel = [&](int across, int along) {
        return line.vertical ? image.pixel(across, along) : image.pixel(along, across);
    };
    // Device pixels whose centres fall in [from, to) of logical pixels.
    const auto devicePixels = [&](double from, double to, int size) {
        std::vector<int> found;
        for (int d = 0; d < size; ++d) {
            const double logical = (d + 0.5) / ratio;
            if (logical >= from && logical < to) found.push_back(d);
        }
        return found;
    };
    const double third = (line.to + 1 - line.from) / 3.0;
    const std::vector<int> along =
        devicePixels(alongOrigin + line.from + third, alongOrigin + line.to + 1 - third, alongSize);
    const std::vector<int> near =
        devicePixels(acrossOrigin + line.at - 0.5, acrossOrigin + line.at + 1.5, acrossSize);
    if (along.empty() || near.empty()) {
        look.fault = "not in the picture";
        return look;
    }
    int first = -1;
    int last = -1;
    for (int across : near) {
        const bool inked =
            std::all_of(along.begin(), along.end(), [&](int a) { return pixel(across, a) == ink; });
        if (!inked) continue;
        if (last >= 0 && last != across - 1) look.fault = "ink in two bands";
        if (first < 0) first = across;
        last = across;
    }
    if (first < 0) {
        look.fault = "no ink along the whole line";
        return look;
    }
    look.width = last - first + 1;
    for (int beside : {first - 1, last + 1}) {
        if (beside < 0 || beside >= acrossSize) continue;
        for (int a : along)
            if (pixel(beside, a) != paper) look.fault = "not paper right beside the line";
    }
    return look;
}

// Checks every line: each is crisp, and all are of one width, between 1 and the ratio rounded up.
void ExpectLinesOfOneWidth(const QImage& image, qreal ratio, const std::vector<Line>& lines,
                           QRgb ink, QRgb paper, QPoint originLogical = QPoint()) {
    ASSERT_FALSE(lines.empty());
    std::map<int, std::string> widths;  // a width met, and a line it was met on
    for (const Line& line : lines) {
        const LineLook look = LookAt(image, ratio, line, ink, paper, originLogical);
        EXPECT_TRUE(look.fault.empty()) << Describe(line) << ": " << look.fault;
        if (look.fault.empty()) widths.emplace(look.width, Describe(line));
    }
    ASSERT_FALSE(widths.empty());
    std::string seen;
    for (const auto& [width, line] : widths) seen += std::to_string(width) + " (" + line + ") ";
    EXPECT_EQ(widths.size(), 1u) << "one-pixel lines of different device widths: " << seen;
    EXPECT_GE(widths.begin()->first, 1);
    EXPECT_LE(widths.rbegin()->first, int(std::ceil(ratio))) << seen;
}

// Every pixel of the image is the ink or the paper.
int PixelsNeitherInkNorPaper(const QImage& image, QRgb ink, QRgb paper) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ink && image.pixel(x, y) != paper) ++count;
    return count;
}

// How many separate regions the pixels for which `in` holds make in a width x height picture
// with paper all round it: ink joins its eight neighbours, paper its four, so that ink touching
// corner to corner parts the paper on either side, as it does to the eye.
int Regions(int width, int height, bool ink, const std::function<bool(int, int)>& in) {
    // The picture with a ring of paper, one pixel wide, about it.
    const auto at = [&](int x, int y) {
        const bool inside = x >= 1 && y >= 1 && x <= width && y <= height;
        return inside ? in(x - 1, y - 1) : !ink;
    };
    std::vector<char> seen(std::size_t(width + 2) * (height + 2), 0);
    int regions = 0;
    for (int y0 = 0; y0 < height + 2; ++y0) {
        for (int x0 = 0; x0 < width + 2; ++x0) {
            if (!at(x0, y0) || seen[std::size_t(y0) * (width + 2) + x0]) continue;
            ++regions;
            std::queue<QPoint> next;
            next.push(QPoint(x0, y0));
            seen[std::size_t(y0) * (width + 2) + x0] = 1;
            while (!next.empty()) {
                const QPoint p = next.front();
                next.pop();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!ink && dx != 0 && dy != 0)) continue;
                        const int x = p.x() + dx;
                        const int y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= width + 2 || y >= height + 2) continue;
                        char& mark = seen[std::size_t(y) * (width + 2) + x];
                        if (mark || !at(x, y)) continue;
                        mark = 1;
                        next.push(QPoint(x, y));
                    }
                }
            }
        }
    }
    return regions;
}

// The picture at a ratio keeps the pieces of ink and of paper its source has: no line broken,
// none run into another, no gap between two closed.
void ExpectSamePieces(const QImage& image, QRgb ink, QRgb paper, const Grid& grid, int copies) {
    const int width = int(grid[0].size());
    const int height = int(grid.size());
    for (bool inked : {true, false}) {
        const auto source = [&](int x, int y) { return (grid[y][x] == '#') == inked; };
        const auto drawn = [&](int x, int y) { return image.pixel(x, y) == (inked ? ink : paper); };
        // Every copy is a piece of ink on its own; the paper round them is one piece for all.
        const int pieces = Regions(width, height, inked, source);
        const int expected = inked ? copies * pieces : 1 + copies * (pieces - 1);
        EXPECT_EQ(Regions(image.width(), image.height(), inked, drawn), expected)
            << (inked ? "pieces of ink" : "pieces of paper");
    }
}

// A widget painted into an image at the ratio, over the paper.
QImage Rendered(QWidget& widget, qreal ratio, QRgb paper) {
    const QSize device(int(std::ceil(widget.width() * ratio)),
                       int(std::ceil(widget.height() * ratio)));
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(paper);
    widget.render(&image);
    image.setDevicePixelRatio(1.0);
    return image;
}

Grid GridOf(const Bitmap& bitmap, Colour ink) {
    Grid grid(std::size_t(bitmap.height), std::string(std::size_t(bitmap.width), '.'));
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.pixels[std::size_t(y) * bitmap.width + x] == ink) grid[y][x] = '#';
    return grid;
}

Grid LogoGrid() {
    return Grid(std::begin(kLogoRows), std::end(kLogoRows));
}

// The one-pixel lines of the keyboard: the grid's lines between their crossings, and the straight
// parts of the space bar's outline (its corners are round).
std::vector<Line> KeyboardLines() {
    std::vector<Line> lines;
    for (int c = 0; c <= kKeyColumns; ++c)
        for (int r = 0; r < kKeyRows; ++r)
            lines.push_back(
                Line{true, c * kKeyWidth, r * kKeyHeight + 1, (r + 1) * kKeyHeight - 1});
    for (int r = 0; r <= kKeyRows; ++r)
        for (int c = 0; c < kKeyColumns; ++c)
            lines.push_back(
                Line{false, r * kKeyHeight, c * kKeyWidth + 1, (c + 1) * kKeyWidth - 1});
    constexpr int kCorner = 6;  // the round corners take six pixels each way
    for (int x : {kSpaceBarLeft, kSpaceBarRight})
        lines.push_back(Line{true, x, kSpaceBarTop + kCorner, kSpaceBarBottom - kCorner});
    for (int y : {kSpaceBarTop, kSpaceBarBottom})
        lines.push_back(Line{false, y, kSpaceBarLeft + kCorner, kSpaceBarRight - kCorner});
    return lines;
}

std::string CaseName(const std::string& picture, const NamedPalette& palette, qreal ratio) {
    return picture + " by " + palette.name + " at ratio " + std::to_string(ratio);
}

// The index boxes through the surface's BitBlt, each at an odd and an even logical position (at
// ratio 1.5 one of them starts halfway into a device pixel), as the index list draws them: in
// the list's ink on its paper, with the paper as the surface's background colour.
TEST(PictureRatio, IndexBoxesThroughTheSurfaceAreCrispAtEveryRatio) {
    for (const NamedPalette& palette : kPalettes) {
        const Colour ink = palette.colours->text;
        const Colour paper = palette.colours->paper;
        for (qreal ratio : kRatios) {
            for (int which : {kBoxPlus, kBoxMinus, kBoxPage}) {
                SCOPED_TRACE(CaseName("index box " + std::to_string(which), palette, ratio));
                const Bitmap black = IndexBoxBitmap(which);
                const Grid grid = GridOf(black, 0x000000);
                const Bitmap box = RecolouredBox(black, ink, paper);
                QtDrawSurface surface(40, 40, 96, ratio);
                const BrushHandle brush = surface.CreateSolidBrush(paper);
                surface.FillRect(Rect{0, 0, 40, 40}, brush);
                surface.SetBkColor(paper);
                const QPoint at[] = {{5, 5}, {22, 24}};
                for (QPoint p : at) surface.BitBlt(p.x(), p.y(), box);
                const QImage image = surface.Image().copy();
                const QRgb inkRgb = QColorOf(ink).rgb();
                const QRgb paperRgb = QColorOf(paper).rgb();
                EXPECT_EQ(PixelsNeitherInkNorPaper(image, inkRgb, paperRgb), 0);
                for (QPoint p : at)
                    ExpectLinesOfOneWidth(image, ratio, ThinLines(grid), inkRgb, paperRgb, p);
                ExpectSamePieces(image, inkRgb, paperRgb, grid, std::size(at));
                if (ratio == 1.0) {
                    // Unscaled: the bitmap's own pixels.
                    for (int y = 0; y < kBoxSize; ++y)
                        for (int x = 0; x < kBoxSize; ++x)
                            ASSERT_EQ(image.pixel(at[0].x() + x, at[0].y() + y),
                                      grid[y][x] == '#' ? inkRgb : paperRgb)
                                << x << "," << y;
                }
                surface.DeleteObject(brush);
            }
        }
    }
}

TEST(PictureRatio, TheAboutLogoIsCrispAtEveryRatio) {
    const Grid grid = LogoGrid();
    for (const NamedPalette& palette : kPalettes) {
        const QRgb ink = QColorOf(palette.colours->text).rgb();
        const QRgb paper = QColorOf(palette.colours->paper).rgb();
        AboutBox box(
            nullptr, [](const char16_t*) {}, *palette.colours);
        QWidget& logo = *box.Logo();
        for (qreal ratio : kRatios) {
            SCOPED_TRACE(CaseName("logo", palette, ratio));
            const QImage image = Rendered(logo, ratio, paper);
            EXPECT_EQ(PixelsNeitherInkNorPaper(image, ink, paper), 0);
            ExpectLinesOfOneWidth(image, ratio, ThinLines(grid), ink, paper);
            ExpectSamePieces(image, ink, paper, grid, 1);
            if (ratio == 1.0) {
                ASSERT_EQ(image.size(), QSize(kLogoWidth, kLogoHeight));
                for (int y = 0; y < kLogoHeight; ++y)
                    for (int x = 0; x < kLogoWidth; ++x)
                        ASSERT_EQ(image.pixel(x, y), grid[y][x] == '#' ? ink : paper)
                            << x << "," << y;
            }
        }
    }
}

// The keyboard's letters are antialiased text; its lines must be crisp and of one width, and at
// a whole ratio above 1 the letters are drawn at that ratio, not the ratio-1 picture enlarged.
TEST(PictureRatio, TheSearchKeyboardIsCrispAtEveryRatio) {
    for (const NamedPalette& palette : kPalettes) {
        const QRgb ink = QColorOf(palette.colours->text).rgb();
        const QRgb paper = QColorOf(palette.colours->paper).rgb();
        KeyboardPicture keyboard(nullptr, *palette.colours);
        const QImage single = Rendered(keyboard, 1.0, paper);
        for (qreal ratio : kRatios) {
            SCOPED_TRACE(CaseName("keyboard", palette, ratio));
            const QImage image = Rendered(keyboard, ratio, paper);
            ExpectLinesOfOneWidth(image, ratio, KeyboardLines(), ink, paper);
            if (ratio > 1.0 && ratio == std::floor(ratio)) {
                const QImage enlarged =
                    single.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
                EXPECT_NE(enlarged, image) << "the ratio-1 picture enlarged";
            }
        }
    }
}

// The largest difference of one channel between two pictures of one size. Qt's blending rounds
// by one step differently on processors with other vector units, so the same drawing may differ
// by 1 from the recorded strip.
int LargestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                          qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

// Pixels partly covered by a picture: where its edges fall.
int EdgePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha != 0 && alpha != 255) ++count;
        }
    return count;
}

// The six icons at a ratio: a pixmap of 16 logical pixels made of 16 x ratio device pixels, at
// ratio 1 the pictures the strip has always shown. An edge drawn at the ratio is as narrow in
// device pixels as at ratio 1, so its partly covered pixels grow with its length, the ratio; an
// enlarged picture's edges widen too, and theirs grow with the area, the ratio squared.
TEST(PictureRatio, ToolIconsArePaintedForEachRatio) {
    QWidget parent;
    CommandStrip strip(
        &parent, [](std::uint32_t) {}, [] {});
    const QImage former =
        QImage(QStringLiteral(TOOL_PICTURES_PNG)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(former.isNull());
    const std::vector<QToolButton*>& buttons = strip.ToolButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QIcon icon = buttons[i]->icon();
        const QImage single =
            icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage recorded = former.copy(16 * int(i), 0, 16, 16);
        ASSERT_EQ(single.size(), recorded.size()) << "icon " << i;
        EXPECT_LE(LargestChannelDifference(single, recorded), 1) << "icon " << i;
        const int singleEdges = EdgePixels(single);
        for (qreal ratio : kRatios) {
            SCOPED_TRACE("icon " + std::to_string(i) + " at ratio " + std::to_string(ratio));
            const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
            const int side = qRound(16 * ratio);
            ASSERT_EQ(pixmap.size(), QSize(side, side));
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            const int edges = EdgePixels(image);
            EXPECT_LE(edges, 1.25 * ratio * singleEdges)
                << "edge pixels " << edges << ", at ratio 1 " << singleEdges;
            // The same picture: brought down to 16 pixels it covers what the ratio-1 one does.
            const QImage reduced =
                image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int differ = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (std::abs(qAlpha(reduced.pixel(x, y)) - qAlpha(single.pixel(x, y))) > 128)
                        ++differ;
            EXPECT_LE(differ, 8) << "pixels whose cover differs from the ratio-1 picture's";
        }
    }
}

}  // namespace
