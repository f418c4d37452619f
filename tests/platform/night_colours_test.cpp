// Under the night colours every control stands out from what lies around it by at least 3:1 and
// every text from its background by at least 4.5:1 (the accessibility guidelines' contrast
// ratios), measured on the colours the widgets really paint; by day the desktop's look returns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/command_strip.h"
#include "platform/font_chooser_dialog.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_colours.h"
#include "textpane/palette.h"

namespace {

double Luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How many pixels of the image inside the rectangle stand out from the background by the ratio.
int PixelsStandingOut(const QImage& image, const QRect& rect, const QColor& background,
                      double ratio) {
    int count = 0;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Contrast(image.pixelColor(x, y), background) >= ratio) ++count;
    return count;
}

// The widget's picture, one image pixel a logical pixel.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QStyleOptionSlider SliderOption(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return option;
}

// The bar's handle against its groove: most of the handle stands out from the groove beside it.
void ExpectHandleStandsOut(QScrollBar& bar, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GT(bar.maximum(), bar.minimum()) << "the bar has a handle";
    const QStyleOptionSlider option = SliderOption(bar);
    const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, &bar);
    const QRect groove = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarGroove, &bar);
    ASSERT_FALSE(handle.isEmpty());
    const QImage image = Picture(bar);
    // The groove's colour a few pixels past the handle's end, in the middle of the bar.
    const QPoint beside = bar.orientation() == Qt::Vertical
                              ? QPoint(groove.center().x(), handle.bottom() + 4)
                              : QPoint(handle.right() + 4, groove.center().y());
    ASSERT_TRUE(groove.contains(beside));
    const QColor grooveColour = image.pixelColor(beside);
    const int area = handle.width() * handle.height();
    EXPECT_GE(PixelsStandingOut(image, handle, grooveColour, 3.0), area / 2)
        << "handle " << handle.width() << "x" << handle.height();
}

// The picture's outline (its opaque pixels next to a transparent one), and how many of those do
// not stand out from the background by 3:1.
struct Outline {
    int pixels = 0;
    int faint = 0;
};
Outline OutlineAgainst(const QImage& picture, const QColor& background) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    Outline outline;
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255) continue;
            const bool edge =
                qAlpha(image.pixel(x - 1, y)) < 128 || qAlpha(image.pixel(x + 1, y)) < 128 ||
                qAlpha(image.pixel(x, y - 1)) < 128 || qAlpha(image.pixel(x, y + 1)) < 128;
            if (!edge) continue;
            ++outline.pixels;
            if (Contrast(image.pixelColor(x, y), background) < 3.0) ++outline.faint;
        }
    return outline;
}

}  // namespace

TEST(NightColours, EveryTextOfThePaletteIsReadableOnItsBackground) {
    QWidget widget;
    UseReaderColours(widget, kNightPalette);
    const QPalette palette = widget.palette();
    const struct {
        const char* what;
        QPalette::ColorRole text, background;
    } pairs[] = {
        {"window text", QPalette::WindowText, QPalette::Window},
        {"box text", QPalette::Text, QPalette::Base},
        {"box text on alternate rows", QPalette::Text, QPalette::AlternateBase},
        {"button text", QPalette::ButtonText, QPalette::Button},
        {"selected text", QPalette::HighlightedText, QPalette::Highlight},
        {"tool tips", QPalette::ToolTipText, QPalette::ToolTipBase},
        {"placeholder text", QPalette::PlaceholderText, QPalette::Base},
        {"links", QPalette::Link, QPalette::Base},
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const auto& pair : pairs)
            EXPECT_GE(
                Contrast(palette.color(group, pair.text), palette.color(group, pair.background)),
                4.5)
                << pair.what << " in group " << group;
}

TEST(NightColours, TheFontChoosersControlsStandOutFromTheirBackground) {
    PaneSettings block{};
    block.FontAsciiBase = 1488;  // "5D0" checked, the other two not
    QtDrawSurface surface(1, 1);
    FontChooserDialog dialog(nullptr, &block, &surface);
    UseReaderColours(dialog, kNightPalette);
    dialog.resize(240, 320);  // small enough for both lists to scroll
    dialog.show();
    QApplication::processEvents();
    dialog.FaceList()->doItemsLayout();  // the lists' scroll ranges follow their laid-out items
    dialog.SizeList()->doItemsLayout();
    const QColor window = dialog.palette().color(QPalette::Window);
    const QColor base = dialog.palette().color(QPalette::Base);

    for (const std::int32_t id : {kButtonStarsId, kButton224Id, kButton5D0Id}) {
        QRadioButton* button = dialog.LayoutButton(id);
        SCOPED_TRACE(button->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect ring =
            button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const QImage image = Picture(*button);
        // The ring: a good part of its circumference stands out from the window.
        EXPECT_GE(PixelsStandingOut(image, ring, window, 3.0), ring.width() * 3 / 2);
        // The chosen one's dot stands out from the inside of the ring.
        const QRect middle(ring.center() - QPoint(1, 1), QSize(3, 3));
        EXPECT_EQ(PixelsStandingOut(image, middle, base, 3.0) == 9, button->isChecked());
    }

    for (QWidget* box :
         std::initializer_list<QWidget*>{dialog.FaceList(), dialog.SizeList(), dialog.Preview()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // The box's frame: its top and left edges stand out from the window around it.
        const QImage image = Picture(*box);
        EXPECT_GE(PixelsStandingOut(image, QRect(0, 0, box->width(), 1), window, 3.0),
                  box->width() * 3 / 4);
        EXPECT_GE(PixelsStandingOut(image, QRect(0, 0, 1, box->height()), window, 3.0),
                  box->height() * 3 / 4);
    }
    ExpectHandleStandsOut(*dialog.FaceList()->verticalScrollBar(), "face list");
    ExpectHandleStandsOut(*dialog.SizeList()->verticalScrollBar(), "size list");

    const QList<QPushButton*> okCancel = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(okCancel.size(), 2);
    for (QPushButton* button : okCancel) {
        SCOPED_TRACE(button->text().toStdString());
        // The button's left side, away from its text, stands out from the window.
        const QImage image = Picture(*button);
        EXPECT_GE(PixelsStandingOut(image, QRect(0, 4, 3, button->height() - 8), window, 3.0),
                  button->height() - 8);
    }
    dialog.reject();
}

TEST(NightColours, ToolPicturesAndScrollBarsStandOutFromTheDarkWindow) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);  // owned by the window
    auto* strip = new CommandStrip(
        &window, [](std::uint32_t) {}, [] {});
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 100);
    bar->setPageStep(10);
    layout->addWidget(strip);
    layout->addWidget(bar);
    window.resize(480, 200);
    UseReaderColours(window, kNightPalette);
    window.show();
    QApplication::processEvents();

    const QColor background = strip->palette().color(strip->backgroundRole());
    ASSERT_LT(Luminance(background), 0.05);
    std::vector<QToolButton*> buttons = strip->ToolButtons();
    buttons.push_back(strip->CloseButton());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        const QImage picture = buttons[i]->icon().pixmap(QSize(64, 64), 1.0).toImage();
        const Outline outline = OutlineAgainst(picture, background);
        EXPECT_GT(outline.pixels, 40);
        EXPECT_EQ(outline.faint, 0);
    }
    ExpectHandleStandsOut(*bar, "a window's scroll bar");

    // By day the desktop's own style and pictures come back.
    UseReaderColours(window, kDayPalette);
    QApplication::processEvents();
    for (QWidget* each : window.findChildren<QWidget*>())
        EXPECT_EQ(each->style(), QApplication::style()) << each->metaObject()->className();
    EXPECT_EQ(strip->ToolButtons()[3]->icon().pixmap(QSize(16, 16), 1.0).toImage(),
              CommandStrip(
                  nullptr, [](std::uint32_t) {}, [] {})
                  .ToolButtons()[3]
                  ->icon()
                  .pixmap(QSize(16, 16), 1.0)
                  .toImage());
}
