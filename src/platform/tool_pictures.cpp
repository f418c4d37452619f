#include "platform/tool_pictures.h"

#include <QApplication>
#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "platform/device_pictures.h"

namespace {

// The cell at a scale: whole device pixels for the lines that run along the pixel grid, so that
// their sides stay crisp at any ratio; at scale 1 they are where they always were.
struct Cell {
    qreal scale;
    // The device pixel on which unit `unit` begins.
    int Edge(int unit) const { return DeviceEdge(unit, scale); }
    // The device width of a line `units` wide (platform/device_pictures.h).
    int Width(int units) const { return LineWidthAt(units * scale); }
};

// Draws with the painter scaled to the cell's units: shapes whose edges run across the grid.
template <typename Draw>
void InUnits(QPainter& p, const Cell& cell, Draw draw) {
    p.save();
    p.scale(cell.scale, cell.scale);
    draw();
    p.restore();
}

// A solid arrow pointing left (direction -1) or right (+1), centred in the cell.
void Arrow(QPainter& p, const Cell& cell, const ToolInks& inks, int direction) {
    InUnits(p, cell, [&] {
        const double c = 8.0;
        const double d = direction;
        QPolygonF head{{c + d * 6.5, 8}, {c + d * 0.5, 2}, {c + d * 0.5, 14}};
        p.setPen(Qt::NoPen);
        p.setBrush(inks.blue);
        p.drawPolygon(head);
        p.drawRect(QRectF(direction > 0 ? c - 6 : c - 0.5, 5.5, 6.5, 5));
    });
}

// A small book: two pages with lines of text, the index of articles. The pages' outlines and the
// lines lie on whole device pixels.
void ChooseArticle(QPainter& p, const Cell& cell, const ToolInks& inks) {
    const int w = cell.Width(1);
    const qreal half = w / 2.0;
    p.setPen(QPen(inks.ink, w));
    p.setBrush(inks.paper);
    for (int left : {1, 8}) {
        // The page covers columns left to left + 6 and rows 2 to 13; its outline lies on their
        // outermost device pixels.
        const int right = cell.Edge(left + 7);
        const int bottom = cell.Edge(14);
        p.drawRect(QRectF(cell.Edge(left) + half, cell.Edge(2) + half, right - w - cell.Edge(left),
                          bottom - w - cell.Edge(2)));
    }
    p.setPen(QPen(inks.blue, w));
    for (int row = 0; row < 3; ++row) {
        const qreal y = cell.Edge(5 + row * 3) + half;
        for (int from : {3, 10})
            p.drawLine(QPointF(from * cell.scale, y), QPointF((from + 3) * cell.scale, y));
    }
}

// A capital letter drawn from strokes, so the picture needs no installed font; its bar lies on
// whole device pixels.
void ChooseFont(QPainter& p, const Cell& cell, const ToolInks& inks) {
    InUnits(p, cell, [&] {
        p.setPen(QPen(inks.ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawLine(QPointF(2, 14), QPointF(8, 2));
        p.drawLine(QPointF(8, 2), QPointF(14, 14));
    });
    const int w = cell.Width(2);
    const qreal y = cell.Edge(9) + w / 2.0;  // on the pixels of rows 9 and 10
    p.setPen(QPen(inks.blue, w));
    p.drawLine(QPointF(4.5 * cell.scale, y), QPointF(11.5 * cell.scale, y));
}

void MagnifyingGlass(QPainter& p, const Cell& cell, const ToolInks& inks) {
    InUnits(p, cell, [&] {
        p.setPen(QPen(inks.ink, 2));
        p.setBrush(inks.glass);
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(inks.ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
    });
}

// The glass again with a small red arrow: search once more from where the last hit was.
void SearchAgain(QPainter& p, const Cell& cell, const ToolInks& inks) {
    MagnifyingGlass(p, cell, inks);
    InUnits(p, cell, [&] {
        p.setPen(Qt::NoPen);
        p.setBrush(inks.red);
        p.drawPolygon(QPolygonF{{15.5, 3}, {11.0, 0}, {11.0, 6}});
    });
}

// Paints picture `index` with the cell's top-left at the painter's origin, in device pixels.
void PaintToolPicture(QPainter& painter, int index, qreal scale, const ToolInks& inks) {
    const Cell cell{scale};
    painter.setRenderHint(QPainter::Antialiasing);
    switch (index) {
        case 0:
            Arrow(painter, cell, inks, -1);
            break;
        case 1:
            ChooseArticle(painter, cell, inks);
            break;
        case 2:
            Arrow(painter, cell, inks, +1);
            break;
        case 3:
            ChooseFont(painter, cell, inks);
            break;
        case 4:
            MagnifyingGlass(painter, cell, inks);
            break;
        case 5:
            SearchAgain(painter, cell, inks);
            break;
        default:
            break;
    }
}

// Draws its picture for whatever size and device pixel ratio the icon is asked for; other modes
// than Normal (a disabled button's) are the style's change of the normal picture.
class ToolIconEngine : public QIconEngine {
  public:
    ToolIconEngine(int index, const ToolInks& inks) : index_(index), inks_(inks) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, Drawn((QSizeF(rect.size()) * ratio).toSize(), mode, ratio));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return Drawn(size, mode, 1.0);
    }
    // QIcon::pixmap(size, ratio) asks for the size already multiplied by the ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        return Drawn(size, mode, scale);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("pelmora-tool"); }
    QIconEngine* clone() const override {
        return new ToolIconEngine(index_, inks_);  // owned by the icon that asked for it
    }

  private:
    QPixmap Drawn(QSize pixels, QIcon::Mode mode, qreal ratio) const {
        QPixmap pixmap = QPixmap::fromImage(ToolPicture(index_, pixels, inks_));
        if (mode != QIcon::Normal) {
            QStyleOption option;
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    }

  private:
    int index_;
    ToolInks inks_;
};

}  // namespace

const ToolInks kDayToolInks{.ink = QColor(40, 40, 40),
                            .blue = QColor(30, 90, 180),
                            .paper = QColor(250, 248, 235),
                            .red = QColor(200, 30, 30),
                            .glass = QColor(200, 225, 255)};

// The night's strokes are light; the pages and the glass are dark fills inside light outlines.
const ToolInks kNightToolInks{.ink = QColor(220, 220, 220),
                              .blue = QColor(130, 170, 255),
                              .paper = QColor(55, 55, 60),
                              .red = QColor(255, 120, 110),
                              .glass = QColor(40, 60, 90)};

const ToolInks& ToolInksOver(const QColor& background) {
    return background.lightness() < 128 ? kNightToolInks : kDayToolInks;
}

QImage ToolPicture(int index, QSize pixels, const ToolInks& inks) {
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int side = std::min(pixels.width(), pixels.height());
    if (side <= 0) return image;
    QPainter painter(&image);
    painter.translate((pixels.width() - side) / 2, (pixels.height() - side) / 2);
    PaintToolPicture(painter, index, side / qreal(kToolPictureUnits), inks);
    return image;
}

QIcon ToolIcon(int index, const ToolInks& inks) {
    return QIcon(new ToolIconEngine(index, inks));  // the icon owns its engine
}
