/*
 * Builds and lays out the About box's widgets. LogoImage turns the logo's '#' rows into a one-bit
 * picture, and LogoPicture scales that picture to device pixels and caches it until the paint
 * ratio changes. LinkButton paints its own flat text and draws a dotted frame only when focus came
 * from the keyboard. AboutBox turns the template's dialog-unit boxes into pixels by its font,
 * widens the box for the link and version, puts OK at the lower right, mirrors the layout for
 * right to left, and connects OK to accept and the link to opening the maker's site. PlayStep and
 * PrintState answer the dialog driver.
 */
#include "platform/about_box.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QtMath>
#include <optional>

#include "about/about_box.h"
#include "about/addresses.h"
#include "about/logo.h"
#include "app/dialog_steps.h"
#include "platform/device_pictures.h"
#include "platform/qt_draw_surface.h"
#include "platform/reader_colours.h"

namespace {

QString ToQString(const char16_t* text) {
    return QString::fromUtf16(text);
}

QColor ToQColor(Colour c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(const DialogBox& box) {
    return QRect(box.x, box.y, box.width, box.height);
}

// The link's font from the button's own.
QFont LinkFont(const QFont& buttonFont) {
    // QFont::pixelSize is -1 when the size was set in points, so it is clamped to 0 before
    // LinkFontFrom sees it.
    const std::u16string face = buttonFont.family().toStdU16String();
    const LinkFontRequest request =
        LinkFontFrom(face.c_str(), std::max(0, buttonFont.pixelSize()), ScreenDpiY());
    QFont font(QString::fromUtf16(request.faceName));
    // Qt needs a positive pixel size, so the request's height is used without its sign.
    font.setPixelSize(std::abs(request.height));
    font.setUnderline(request.underline);
    font.setWeight(static_cast<QFont::Weight>(request.weight));
    return font;
}

}  // namespace

QImage LogoImage(const Palette& colours) {
    QImage image(kLogoWidth, kLogoHeight, QImage::Format_Mono);
    image.setColor(0, ToQColor(colours.paper).rgb());
    image.setColor(1, ToQColor(colours.text).rgb());
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x) image.setPixel(x, y, kLogoRows[y][x] == '#' ? 1 : 0);
    return image;
}

namespace {

// The logo in device pixels at a ratio.
QImage LogoAt(const Palette& colours, qreal ratio) {
    // qCeil makes a fractional ratio still cover the whole logo: a width of 29 at ratio 1.5 gives
    // 44 device pixels, not 43.
    QImage image(qCeil(kLogoWidth * ratio), qCeil(kLogoHeight * ratio), QImage::Format_RGB32);
    const QRgb paper = ToQColor(colours.paper).rgb();
    image.fill(paper);
    PaintPixelPicture(image, QPoint(0, 0), ratio, LogoImage(colours), paper);
    // With the ratio set, the painter draws the image at its logical size and not at its device
    // size.
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

LogoPicture::LogoPicture(QWidget* parent, const Palette& colours)
    : QWidget(parent), colours_(colours) {
    setFixedSize(kLogoWidth, kLogoHeight);
}

void LogoPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = DeviceScale(painter);
    // The picture is rebuilt on the first paint and whenever the ratio differs, for example after
    // a move to a screen of another scale. Otherwise the cached one is reused.
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio)
        picture_ = LogoAt(colours_, ratio);
    DrawDeviceImage(painter, picture_);
}

LinkButton::LinkButton(const QString& text, QWidget* parent, const Palette& colours)
    : QAbstractButton(parent), text_(colours.linkText), back_(colours.linkBack) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(LinkFont(font()));
}

int LinkButton::Edge() const {
    // The result is at least 1, so the text keeps an edge even when the style reports no frame.
    return std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const LinkButtonSize size =
        LinkButtonSizeFor(metrics.horizontalAdvance(text()), metrics.height(), Edge(), Edge());
    return QSize(size.width, size.height);
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(back_));
    painter.setPen(ToQColor(text_));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    painter.drawText(LinkTextX(Edge()), metrics.ascent(), text());
    // The frame needs both conditions: keyFocus_ records how the focus arrived, and hasFocus
    // confirms the button still has it.
    if (keyFocus_ && hasFocus()) {
        painter.setPen(QPen(ToQColor(text_), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one so its right and bottom lines fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void LinkButton::focusInEvent(QFocusEvent* event) {
    // Any other reason, such as a mouse click or window activation, leaves keyFocus_ false, so no
    // frame is drawn.
    keyFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
    // The repaint makes the frame appear or disappear at once.
    update();
}

void LinkButton::focusOutEvent(QFocusEvent* event) {
    keyFocus_ = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

AboutBox::AboutBox(QWidget* owner, OpenInShellFunction openInShell, const Palette& colours)
    : QDialog(owner),
      link_(new LinkButton(ToQString(kMakerLinkText), this, colours)),
      logo_(new LogoPicture(this, colours)),
      version_(new QLabel(ToQString(VersionLine().c_str()), this)),
      ok_(new QPushButton(QCoreApplication::translate("AboutBox", "OK"), this)),
      scope_(*this) {
    setWindowTitle(ToQString(kAboutCaption));
    UseReaderColours(*this, colours);
    link_->setObjectName(QStringLiteral("link"));
    logo_->setAccessibleName(QCoreApplication::translate("AboutBox", "Logo"));

    // Dialog units: quarters of the font's average character width, eighths of its height.
    const QFontMetrics metrics(font());
    const int baseWidth = metrics.averageCharWidth();
    const int baseHeight = metrics.height();
    const auto pixels = [&](const DialogBox& box) {
        return DialogBoxToPixels(box, baseWidth, baseHeight);
    };
    const DialogBox logo = pixels(kLogoBox);
    logo_->move(logo.x, logo.y);
    // The template's box fits the handheld's font; a desktop font may need more room.
    const QRect version = ToQRect(pixels(kVersionBox));
    // expandedTo keeps the template's size unless the label's own hint is larger in either
    // direction.
    version_->setGeometry(
        QRect(version.topLeft(), version.size().expandedTo(version_->sizeHint())));
    const DialogBox link = pixels(kLinkBox);
    // Only the link's position comes from the template; its size is its own sizeHint.
    link_->setGeometry(QRect(QPoint(link.x, link.y), link_->sizeHint()));

    const DialogBox box = pixels(kAboutDialogBox);
    ok_->setDefault(true);
    const QSize okSize = ok_->sizeHint();
    // link.x serves as the margin everywhere. The width grows past the template's so that the link
    // and the version keep that margin on the right as well as on the left.
    const int width = std::max(
        {box.width, link.x + link_->width() + link.x, version_->geometry().right() + 1 + link.x});
    // The height leaves room for the link, OK below it, and the margin twice.
    const int height =
        std::max(box.height, link.y + link_->height() + okSize.height() + 2 * link.x);
    // OK is placed at the lower right, inset by the same margin.
    ok_->setGeometry(width - okSize.width() - link.x, height - okSize.height() - link.x,
                     okSize.width(), okSize.height());
    setFixedSize(width, height);
    // Right to left the box is mirrored: the logo at the upper left, the version at the right.
    if (isRightToLeft())
        for (QWidget* control : {static_cast<QWidget*>(logo_), static_cast<QWidget*>(version_),
                                 static_cast<QWidget*>(link_), static_cast<QWidget*>(ok_)})
            control->setGeometry(QStyle::visualRect(Qt::RightToLeft, rect(), control->geometry()));

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The box stays open: the browser comes up beside it.
    connect(link_, &QAbstractButton::clicked, this,
            [open = std::move(openInShell)] { OpenMakerSite(open); });
}

bool AboutBox::PlayStep(const std::string& step) {
    const std::optional<DialogStep> parsed = ParseDialogStep(step);
    // Only a step that parses as a Link step is played; anything else returns false to the driver.
    if (!parsed || parsed->kind != DialogStepKind::Link) return false;
    // click() emits clicked as a real press would, so the site opens through the same connection
    // as a mouse click.
    link_->click();
    return true;
}

void AboutBox::PrintState(std::ostream& out) {
    // Each value is written on a line of its own with a fixed label, so the driver's output can be
    // compared line by line.
    out << "about version: " << version_->text().toStdString() << "\n";
    out << "about link: " << link_->text().toStdString() << "\n";
}
