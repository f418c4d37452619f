// Draws the reader's 48 x 48 program icon. Run once after changing it; both files it writes are
// kept in the source tree: the PNG is installed for the desktop, and its pixels as a C++ table
// (program_icon_pixels.inc) are the window's icon, which then needs no image decoder at start-up
// (platform/program_icon.h). (The tool button pictures are drawn by the program itself, at every
// size and ratio: platform/tool_pictures.h.)
//
//   draw_images <output folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

namespace {

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 180);
const QColor kPaper(250, 248, 235);
const QColor kRed(200, 30, 30);

QImage Transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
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

// The icon's pixels as unpremultiplied ARGB words, row by row, for a C++ array's braces.
bool WritePixelTable(const QImage& icon, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QImage pixels = icon.convertToFormat(QImage::Format_ARGB32);
    QByteArray text =
        "// Written by draw_images from the same drawing as pelmora.png: do not edit.\n";
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            text += QByteArray::number(line[x], 16).rightJustified(8, '0').prepend("0x");
            text += (x % 8 == 7) ? ",\n" : ", ";
        }
    }
    return file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QImage icon = ProgramIcon();
    const bool ok = icon.save(out.filePath("pelmora.png")) &&
                    WritePixelTable(icon, out.filePath("program_icon_pixels.inc"));
    if (!ok) std::fprintf(stderr, "draw_images: cannot write to %s\n", argv[1]);
    return ok ? 0 : 1;
}
