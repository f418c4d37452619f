#pragma once
// The Qt surface's own records, shared by its source files and seen by no one else: what a unit
// turns into in a font, the font with its table of units, a glyph's sprite, and the small
// conversions between the surface's types and Qt's.

#include <QChar>
#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRect>
#include <QRectF>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/hebrew_fallback.h"
#include "platform/qt_conversions.h"
#include "platform/qt_draw_surface.h"

namespace qt_surface {

// The device pixels that a rectangle in logical coordinates covers at a device pixel ratio.
inline QRect DeviceRect(const QRectF& logical, qreal ratio) {
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}

// The device pixel size below which Qt's raster engine blends glyphs from its glyph cache one by
// one (64, or less when QT_MAX_CACHED_GLYPH_SIZE asks for less).
inline qreal MaxCachedGlyphSize() {
    static const int size = [] {
        const int asked = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return asked > 0 ? std::min(asked, 64) : 64;
    }();
    return size;
}

// Paints the glyphs of a cluster as one run in the pen colour over the background, each at its
// device position from the cluster's whole device position, which stands at -box.topLeft().
void PaintRunAt(QImage& image, const QRect& box, const QRawFont& raw,
                const std::vector<std::pair<quint32, QPointF>>& members, QColor pen,
                QColor background);

}  // namespace qt_surface

// What one unit turns into in a font: the glyphs Qt's own text drawing would give it, with their
// raw fonts (the face or a fallback) and offsets from the pen position, shaped once.
struct QtDrawSurface::Shape {
    struct Part {
        const QRawFont* raw = nullptr;
        quint32 glyph = 0;
        QPointF offset;  // from the pen position on the baseline
    };
    bool blank = true;  // draws nothing: a control character or a space
    bool mark = false;  // a combining point: centred over its letter and never clipped
    QRectF markInk;     // the point's ink box, by which it is centred
    QRectF ink;         // every part's ink, from the pen position
    QRect inkBox;       // the ink and a pixel on every side, in whole pixels
    QVarLengthArray<Part, 2> parts;
    // The device pixels the glyphs really paint with the pen on a whole device pixel, relative to
    // it; measured only when the ink box alone cannot show that a clip would cut nothing.
    std::optional<QRect> painted;

    // Draws every part with the painter's pen, the pen position at origin.
    void Paint(QPainter& painter, QPointF origin) const {
        for (const Part& part : parts) {
            QGlyphRun run;
            run.setRawFont(*part.raw);
            run.setGlyphIndexes({part.glyph});
            run.setPositions({origin + part.offset});
            painter.drawGlyphRun(QPointF(), run);
        }
    }
};

// What a font knows of one character that shows: its advance and shape, and what drawing it
// needs, found once.
struct QtDrawSurface::UnitEntry {
    std::int32_t advance = -1;  // -1: not measured yet
    bool shaped = false;
    Shape shape;
    // Found when a shape of one glyph is first drawn, kept while the sprite cache they were
    // found in lives (its generation): the glyph's sprite at each quarter-pixel phase (x * 4
    // + y), and for a point how it is drawn.
    std::uint64_t generation = 0;
    std::array<Sprite*, 16> sprites{};
    const PointOutline* outline = nullptr;
    // Whether the glyph at a whole pixel paints outside a clip, for the last clip met
    // (relative to the pen position, at a device pixel ratio): a line's boxes are alike.
    QRect clipSeen;
    qreal clipRatio = 0;
    bool clipLeaves = false;
};

// A created font with its metrics, and the advance and glyphs of each unit met so far.
struct QtDrawSurface::Font {
    QFont font;
    QFontMetrics metrics;
    bool rawPositions;  // a symbol-encoded face that carries its own glyphs on 8-bit positions
    bool hebrew;        // the face has Hebrew letters
    // Asked of Qt once: every glyph drawn needs them, and each question looks up the font's engine.
    std::int32_t height;
    std::int32_t ascent;

    using Entry = UnitEntry;
    // Characters below kTableSize (the Hebrew block and everything before it) in a flat table,
    // the rare others in a map.
    static constexpr char16_t kTableSize = 0x600;
    std::array<std::unique_ptr<Entry>, kTableSize> table;
    std::unordered_map<char16_t, Entry> entries;
    std::vector<std::unique_ptr<QRawFont>> rawFonts;  // each raw font once, at a fixed address

    Font(const QFont& f, const QPaintDevice* device)
        : font(f), metrics(f, device), height(metrics.height()), ascent(metrics.ascent()) {
        const auto systems = QFontDatabase::writingSystems(QFontInfo(f).family());
        rawPositions = systems.contains(QFontDatabase::Symbol);
        hebrew = systems.contains(QFontDatabase::Hebrew);
    }

    // The character that shows for a unit in this face.
    char16_t Shown(char16_t unit, char16_t shownAs) const {
        return ShownCharacter(rawPositions, unit, shownAs);
    }

    // The entry of a character that shows (see Shown), with its advance measured. Entries stay
    // where they are while the font lives.
    __attribute__((always_inline)) Entry& Measured(char16_t shown) {
        if (shown < kTableSize) {
            Entry* known = table[shown].get();
            if (known && known->advance >= 0) [[likely]]
                return *known;
        }
        return Measure(shown);
    }

    Entry& Measure(char16_t shown) {
        Entry& entry = shown < kTableSize ? TableEntry(shown) : entries[shown];
        if (entry.advance < 0) {
            entry.advance = (shown < 32 || qt_surface::IsMark(shown))
                                ? 0
                                : metrics.horizontalAdvance(QChar(shown));
        }
        return entry;
    }

    Entry& TableEntry(char16_t shown) {
        std::unique_ptr<Entry>& slot = table[shown];
        if (!slot) slot = std::make_unique<Entry>();
        return *slot;
    }

    std::int32_t Advance(char16_t shown) { return Measured(shown).advance; }

    const Shape& ShapeOf(Entry& entry, char16_t shown, const QPaintDevice* device) {
        if (!entry.shaped) {
            entry.shaped = true;
            MakeShape(shown, device, &entry.shape);
        }
        return entry.shape;
    }

    const QRawFont* Interned(const QRawFont& raw) {
        for (const auto& known : rawFonts) {
            if (*known == raw) return known.get();
        }
        rawFonts.push_back(std::make_unique<QRawFont>(raw));
        return rawFonts.back().get();
    }

    // Lays the one character out as the painter's text drawing does (left to right, from the pen
    // position) and keeps the glyphs that come out.
    void MakeShape(char16_t shown, const QPaintDevice* device, Shape* shape) {
        if (shown < 32 || shown == u' ') return;
        shape->blank = false;
        shape->mark = qt_surface::IsMark(shown);
        if (shape->mark) shape->markInk = metrics.boundingRect(QChar{shown});
        QTextLayout layout(QString(QChar{shown}), font, const_cast<QPaintDevice*>(device));
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const qreal baseline = line.ascent();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont* raw = Interned(run.rawFont());
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QPointF offset = positions[i] - QPointF(0, baseline);
                shape->parts.push_back(Shape::Part{raw, glyphs[i], offset});
                shape->ink |= raw->boundingRect(glyphs[i]).translated(offset);
            }
        }
        shape->inkBox = shape->ink.adjusted(-1, -1, 1, 1).toAlignedRect();
    }
};

// A sprite's pixels after Qt paints it in a pen colour over a background colour.
struct QtDrawSurface::SpritePixels {
    QRgb pen, background;
    bool exact;  // false: Qt painted outside the touched pixels (never seen; Qt draws it)
    std::vector<QRgb> pixels;  // the rows' pixels
};

// A glyph at one device phase: the pixels Qt's blending touches (coverage above zero, found by
// painting it white on black, where even the faintest coverage shows), and what those pixels hold
// after Qt paints the glyph in a pen colour over a background colour. Over a target whose touched
// pixels all hold that background, copying them gives exactly Qt's result.
struct QtDrawSurface::Sprite {
    bool usable = false;  // false: the glyph always goes through Qt
    // Past Qt's glyph cache size: Qt fills the glyph's outline, and fills a run of such glyphs as
    // one outline, so the sprite serves only a glyph clipped alone or apart from its run's others.
    bool filled = false;
    QRect reach;  // for such a glyph, its outline's control points, from the whole device position
    // A cluster's glyphs, which Qt fills together, with their device positions from the
    // cluster's whole device position (none: a sprite of one glyph).
    std::vector<std::pair<quint32, QPointF>> members;
    QPointF phase;     // the fraction of the device position it is made at
    QRect box;         // the touched pixels' bounds, from the whole device position
    QRect scratchBox;  // where the glyph was painted to find them, from the same point
    struct Span {
        std::int32_t dx, dy, length;
    };
    std::vector<Span> spans;  // the touched pixels, row by row
    // Each row from its first touched pixel to its last, and the pixels they hold: what is
    // tested and copied (the pixels between touched ones keep the background).
    std::vector<Span> rows;
    std::int32_t rowPixels = 0;
    std::vector<qsizetype> rowStarts;  // each row's first pixel from the whole position, in an
    qsizetype rowsStride = 0;          // image of this many bytes a line
    std::vector<SpritePixels> colours;
    // What Qt left where the glyph was drawn over ink: for a pen and the pixels the rows held
    // before (under, with their hash), the pixels they held after. Qt blends each pixel on its
    // own, from the pixel, the glyph's coverage there and the pen, so the same pixels under give
    // the same pixels after.
    struct Remembered {
        QRgb pen;
        std::uint64_t hash;
        std::vector<QRgb> under, after;
    };
    std::vector<Remembered> remembered;
};

// The logical pixels a run of text draws on, within the image: gathered glyph by glyph in plain
// integers and reported once.
struct QtDrawSurface::TouchedArea {
    explicit TouchedArea(const QRect& image)
        : imageLeft(image.left()),
          imageTop(image.top()),
          imageRight(image.right()),
          imageBottom(image.bottom()) {}

    void Add(const QRect& rect) {
        const int l = std::max(rect.left(), imageLeft), t = std::max(rect.top(), imageTop);
        const int r = std::min(rect.right(), imageRight), b = std::min(rect.bottom(), imageBottom);
        if (l > r || t > b) return;
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }

    QRect Rect() const {
        return left > right ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    int imageLeft, imageTop, imageRight, imageBottom;
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::min();
};
