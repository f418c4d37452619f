#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt_draw_surface.h"
#include "platform/qt_surface_records.h"

// Pre-blended glyph sprites of the Qt surface: made once per glyph and device phase, and per pen
// and background colour, then copied into the image instead of going through Qt's blending.

using qt_surface::DeviceRect;
using qt_surface::LengthOf;
using qt_surface::MaxCachedGlyphSize;
using qt_surface::ToQColor;
using qt_surface::ToQRect;

namespace {

// How many sprite pixels (over all colours) are kept before the cache starts again: a page of the
// book holds a few hundred distinct glyph and colour pairs, far fewer than this.
constexpr std::size_t kSpritePixelLimit = std::size_t(1) << 20;

// Paints the glyph (or the point's fitted outline) in the pen colour over the background, its
// whole device position at -box.topLeft() of the image and its fraction at phase, as the surface's
// own painter would: same ratio, same transform, positions that are exact in both.
void PaintGlyphAt(QImage& image, const QRect& box, const QRawFont& raw, quint32 glyph,
                  QPointF phase, const PointOutline* outline, QColor pen, QColor background) {
    const qreal ratio = image.devicePixelRatio();
    image.fill(background);
    QPainter painter(&image);
    const QPointF position((-box.x() + phase.x()) / ratio, (-box.y() + phase.y()) / ratio);
    if (outline) {
        FillOutline(painter, *outline, position, pen);
        return;
    }
    painter.setPen(pen);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({position});
    painter.drawGlyphRun(QPointF(), run);
}

// Four pixels at a time, in the vector registers every x86-64 and ARM64 processor has.
using FourPixels = QRgb __attribute__((vector_size(16)));

// Whether the count pixels from line all hold the colour.
bool AllPixelsAre(const QRgb* line, std::int32_t count, QRgb colour) {
    const FourPixels four = {colour, colour, colour, colour};
    FourPixels differ = {0, 0, 0, 0};
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        FourPixels pixels;
        std::memcpy(&pixels, line + i, sizeof pixels);
        differ |= pixels ^ four;
    }
    QRgb rest = 0;
    for (; i < count; ++i) rest |= line[i] ^ colour;
    return (differ[0] | differ[1] | differ[2] | differ[3] | rest) == 0;
}

void CopyPixels(const QRgb* from, QRgb* to, std::int32_t count) {
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        FourPixels pixels;
        std::memcpy(&pixels, from + i, sizeof pixels);
        std::memcpy(to + i, &pixels, sizeof pixels);
    }
    for (; i < count; ++i) to[i] = from[i];
}

}  // namespace

void QtDrawSurface::ForgetSprites() {
    sprites_.clear();
    spriteColours_ = 0;
    ++spriteGeneration_;
}

void QtDrawSurface::SetGlyphSprites(bool on) {
    spritesOn_ = on;
}

std::vector<QtDrawSurface::SpriteMask> QtDrawSurface::SpriteMasks() const {
    std::vector<SpriteMask> masks;
    for (const auto& [key, sprite] : sprites_) {
        if (!sprite->usable) continue;
        SpriteMask mask{*key.raw, key.glyph, key.outline, sprite->phase, {}};
        for (const Sprite::Span& span : sprite->spans) {
            for (std::int32_t i = 0; i < span.length; ++i) {
                mask.touched.push_back(QPoint(span.dx + i, span.dy));
            }
        }
        masks.push_back(std::move(mask));
    }
    return masks;
}

// A scratch image at the surface's ratio, at least the box's size.
QImage& QtDrawSurface::SpriteScratch(const QRect& box) const {
    if (spriteScratch_.width() < box.width() || spriteScratch_.height() < box.height() ||
        spriteScratch_.devicePixelRatio() != ratio_) {
        spriteScratch_ =
            QImage(std::max(box.width(), spriteScratch_.width()),
                   std::max(box.height(), spriteScratch_.height()), QImage::Format_RGB32);
        spriteScratch_.setDevicePixelRatio(ratio_);
    }
    return spriteScratch_;
}

// The sprite of the glyph at a device phase: quarters, the phase in quarter pixels, tells sprites
// apart; phase is the exact fraction (for a fitted point's outline, its own vertical fraction).
QtDrawSurface::Sprite& QtDrawSurface::SpriteFor(const QRawFont* raw, quint32 glyph, QPoint quarters,
                                                QPointF phase, const PointOutline* outline) const {
    const SpriteKey key{raw, glyph, quarters.x() * 4 + quarters.y(), outline != nullptr};
    std::unique_ptr<Sprite>& slot = sprites_[key];
    if (slot) return *slot;
    slot = std::make_unique<Sprite>();
    Sprite& sprite = *slot;
    sprite.phase = phase;
    const QRectF ink = raw->boundingRect(glyph);
    const QRect box = DeviceRect(ink, ratio_).adjusted(-4, -4, 5, 5);
    sprite.scratchBox = box;
    QImage& scratch = SpriteScratch(box);
    PaintGlyphAt(scratch, box, *raw, glyph, phase, outline, Qt::white, Qt::black);
    int left = box.width(), right = -1, top = box.height(), bottom = -1;
    for (int y = 0; y < box.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < box.width();) {
            if ((line[x] & 0xFFFFFF) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < box.width() && (line[x] & 0xFFFFFF) != 0) ++x;
            sprite.spans.push_back(Sprite::Span{box.x() + start, box.y() + y, x - start});
            sprite.pixels += x - start;
            left = std::min(left, start);
            right = std::max(right, x - 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Ink on the scratch image's edge may have been cut: such a glyph is left to Qt.
    const bool cut = right >= 0 && (left == 0 || top == 0 || right == box.width() - 1 ||
                                    bottom == box.height() - 1);
    sprite.usable = !cut;
    // Each row's touched pixels as one stretch from its first to its last: a few long copies
    // cost less than many short ones, and the pixels between are the background's.
    for (const Sprite::Span& span : sprite.spans) {
        if (!sprite.rows.empty() && sprite.rows.back().dy == span.dy) {
            sprite.rows.back().length = span.dx + span.length - sprite.rows.back().dx;
        } else {
            sprite.rows.push_back(span);
        }
    }
    for (const Sprite::Span& row : sprite.rows) sprite.rowPixels += row.length;
    if (right >= 0)
        sprite.box = QRect(QPoint(left, top), QPoint(right, bottom)).translated(box.topLeft());
    return sprite;
}

// Copies the glyph's pre-blended pixels to the image when it stands at a whole or quarter device
// position, wholly inside the image, and every pixel it touches holds one background colour.
// Otherwise (a point over a letter, ink over ink, the edge of a highlight) Qt must blend it, and
// nothing is drawn here.
bool QtDrawSurface::DrawSprite(const QRawFont* raw, quint32 glyph, QPointF position,
                               const QColor& colour, const PointOutline* outline,
                               UnitEntry* entry) {
    if (!spritesOn_ || (ratio_ != 1.0 && ratio_ != 2.0)) return false;
    // Qt draws larger glyphs as outlines, and a run of them as one outline, where two glyphs'
    // edges in one pixel do not blend one after the other: those stay with Qt.
    if (raw->pixelSize() * ratio_ >= MaxCachedGlyphSize()) return false;
    const QPointF device = position * ratio_;
    const double wholeX = std::floor(device.x());
    const double wholeY = std::floor(device.y());
    const double quarterX = (device.x() - wholeX) * 4;
    const double fractionY = device.y() - wholeY;
    const double quarterY = fractionY * 4;
    if (quarterX != std::floor(quarterX)) return false;
    // A fitted point stands at the same vertical fraction wherever it is: its sprite is made there.
    if (!outline && quarterY != std::floor(quarterY)) return false;
    if (std::abs(wholeX) > 1e6 || std::abs(wholeY) > 1e6) return false;
    const QPoint whole{int(wholeX), int(wholeY)};
    const QPoint quarters{int(quarterX), outline ? 0 : int(quarterY)};
    const QPointF phase(quarterX / 4, outline ? fractionY : quarterY / 4);
    Sprite* found = nullptr;
    const int phaseIndex = quarters.x() * 4 + quarters.y();
    if (entry && entry->generation == spriteGeneration_) found = entry->sprites[phaseIndex];
    if (!found) {
        found = &SpriteFor(raw, glyph, quarters, phase, outline);
        if (entry) {
            if (entry->generation != spriteGeneration_) {
                entry->sprites = {};
                entry->outline = nullptr;
                entry->generation = spriteGeneration_;
            }
            entry->sprites[phaseIndex] = found;
        }
    }
    Sprite& sprite = *found;
    if (!sprite.usable) return false;
    if (sprite.spans.empty()) return true;  // Qt would paint nothing
    const QRect target = sprite.box.translated(whole);
    if (target.left() < 0 || target.top() < 0 || target.right() >= image_.width() ||
        target.bottom() >= image_.height()) {
        return false;
    }
    // Glyphs still queued might paint under the sprite: they go first.
    if (pendingDevice_.intersects(target)) FlushGlyphs();

    // One look at the image's memory: the painter holds it, so it is not shared.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto at = [&](const Sprite::Span& row) {
        return reinterpret_cast<QRgb*>(bits + (whole.y() + row.dy) * stride) + whole.x() + row.dx;
    };
    const QRgb background = *at(sprite.spans.front());
    for (const Sprite::Span& row : sprite.rows) {
        if (!AllPixelsAre(at(row), row.length, background)) return false;
    }
    const QRgb pen = colour.rgb();
    auto colours = std::find_if(sprite.colours.begin(), sprite.colours.end(), [&](const auto& c) {
        return c.pen == pen && c.background == background;
    });
    if (colours == sprite.colours.end()) {
        if (spriteColours_ + sprite.rowPixels > kSpritePixelLimit) {
            if (spriteColours_ == 0) return false;  // a glyph too big to keep
            // Start again; the glyph at hand is made anew.
            ForgetSprites();
            return DrawSprite(raw, glyph, position, colour, outline, entry);
        }
        Sprite::Colours made{pen, background, true, {}};
        made.pixels.reserve(sprite.rowPixels);
        QImage& scratch = SpriteScratch(sprite.scratchBox);
        PaintGlyphAt(scratch, sprite.scratchBox, *raw, glyph, phase, outline, colour,
                     QColor(background));
        const QRect box = sprite.scratchBox;
        std::size_t at = 0;
        for (int y = 0; y < box.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            const bool inRow = at < sprite.rows.size() && sprite.rows[at].dy == box.y() + y;
            const int from = inRow ? sprite.rows[at].dx - box.x() : box.width();
            const int to = inRow ? from + sprite.rows[at].length : box.width();
            for (int x = 0; x < box.width(); ++x) {
                if (x >= from && x < to) {
                    made.pixels.push_back(line[x]);
                } else if (line[x] != background) {
                    made.exact = false;
                }
            }
            if (inRow) ++at;
        }
        spriteColours_ += sprite.rowPixels;
        sprite.colours.push_back(std::move(made));
        colours = sprite.colours.end() - 1;
    }
    if (!colours->exact) return false;
    const QRgb* from = colours->pixels.data();
    for (const Sprite::Span& row : sprite.rows) {
        CopyPixels(from, at(row), row.length);
        from += row.length;
    }
    ++spritesDrawn_;
    return true;
}
