// Draws the reader's pictures: the strip of six 16 x 16 tool button images (in button order:
// previous article, choose article, next article, choose font, search, search again) and the
// 48 x 48 program icon. Run once after changing a picture; the PNGs it writes are kept in the
// source tree and built into the program as Qt resources.
//
//   draw_images <output folder>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

namespace {

constexpr int kButton = 16;
constexpr int kButtonCount = 6;

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 180);
const QColor kPaper(250, 248, 235);
const QColor kRed(200, 30, 30);

QImage Transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A solid arrow pointing left (direction -1) or right (+1), centred in the 16 x 16 cell at x0.
void Arrow(QPainter& p, int x0, int direction) {
    const double c = x0 + 8.0;
    const double d = direction;
    QPolygonF head{{c + d * 6.5, 8}, {c + d * 0.5, 2}, {c + d * 0.5, 14}};
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(head);
    p.drawRect(QRectF(direction > 0 ? c - 6 : c - 0.5, 5.5, 6.5, 5));
}

// A small book: two pages with lines of text, the index of articles.
void ChooseArticle(QPainter& p, int x0) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(x0 + 1.5, 2.5, 6, 11));
    p.drawRect(QRectF(x0 + 8.5, 2.5, 6, 11));
    p.setPen(QPen(kBlue, 1));
    for (int row = 0; row < 3; ++row) {
        const double y = 5.5 + row * 3;
        p.drawLine(QPointF(x0 + 3, y), QPointF(x0 + 6, y));
        p.drawLine(QPointF(x0 + 10, y), QPointF(x0 + 13, y));
    }
}

// A capital letter drawn from strokes, so the picture needs no installed font.
void ChooseFont(QPainter& p, int x0) {
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(QPointF(x0 + 2, 14), QPointF(x0 + 8, 2));
    p.drawLine(QPointF(x0 + 8, 2), QPointF(x0 + 14, 14));
    p.setPen(QPen(kBlue, 2));
    p.drawLine(QPointF(x0 + 4.5, 10), QPointF(x0 + 11.5, 10));
}

void MagnifyingGlass(QPainter& p, int x0) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(x0 + 6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x0 + 10, 10), QPointF(x0 + 14, 14));
}

// The glass again with a small red arrow: search once more from where the last hit was.
void SearchAgain(QPainter& p, int x0) {
    MagnifyingGlass(p, x0);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{{x0 + 15.5, 3}, {x0 + 11.0, 0}, {x0 + 11.0, 6}});
}

QImage ToolButtonStrip() {
    QImage strip = Transparent(kButton * kButtonCount, kButton);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    Arrow(p, 0 * kButton, -1);
    ChooseArticle(p, 1 * kButton);
    Arrow(p, 2 * kButton, +1);
    ChooseFont(p, 3 * kButton);
    MagnifyingGlass(p, 4 * kButton);
    SearchAgain(p, 5 * kButton);
    return strip;
}

// An open book on a blue tile with a red bookmark ribbon.
QImage ProgramIcon() {
    QImage icon = Transparent(48, 48);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 8, 8);

    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    QPainterPath left;
    left.moveTo(24, 12);
    left.quadTo(15, 8, 6, 11);
    left.lineTo(6, 38);
    left.quadTo(15, 35, 24, 39);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(24, 12);
    right.quadTo(33, 8, 42, 11);
    right.lineTo(42, 38);
    right.quadTo(33, 35, 24, 39);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);

    p.setPen(QPen(QColor(110, 110, 110), 1.5));
    for (int row = 0; row < 5; ++row) {
        const double y = 17 + row * 4;
        p.drawLine(QPointF(9, y), QPointF(21, y));
        p.drawLine(QPointF(27, y), QPointF(39, y));
    }

    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{{33, 10}, {38, 10}, {38, 24}, {35.5, 21}, {33, 24}});
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool ok = ToolButtonStrip().save(out.filePath("tool_buttons.png")) &&
                    ProgramIcon().save(out.filePath("pelmora.png"));
    if (!ok) std::fprintf(stderr, "draw_images: cannot write to %s\n", argv[1]);
    return ok ? 0 : 1;
}
