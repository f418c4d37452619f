#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

#include "platform/point_placement.h"
#include "platform/qt_draw_surface.h"
#include "platform/qt_surface_records.h"

// Text on the Qt surface: units placed at their measured positions, points centred over their
// letters, glyphs queued for one glyph run or copied from sprites, and clipped where their ink
// can leave the text's rectangle.

using qt_surface::DeviceRect;
using qt_surface::LengthOf;
using qt_surface::ToQColor;
using qt_surface::ToQRect;

// Draws the units left to right from x, the text cell's top at top. A point stands over the
// letter drawn right after it (points are stored just before their letter), or over the letter
// before it when none follows.
void QtDrawSurface::DrawUnits(Font& font, std::int32_t x, std::int32_t top, const char16_t* text,
                              const char16_t* shownAs, std::int32_t count, const QRect* clip) {
    if (spritesFull_) ForgetSprites();
    QVarLengthArray<char16_t, 64> shown(count);
    QVarLengthArray<UnitEntry*, 64> entry(count);
    QVarLengthArray<std::int32_t, 64> left(count + 1);
    left[0] = x;
    for (std::int32_t i = 0; i < count; ++i) {
        shown[i] = font.Shown(text[i], shownAs ? shownAs[i] : 0);
        entry[i] = &font.Measured(shown[i]);
        left[i + 1] = left[i] + entry[i]->advance;
    }
    const std::int32_t width = left[count] - x;

    if (objects_.bkMode == BkMode::Opaque && width > 0) {
        QRect cell(x, top, width, font.height);
        if (clip) cell &= *clip;
        if (!cell.isEmpty()) {
            FlushGlyphs();
            Painter().fillRect(cell, ToQColor(objects_.bkColour));
            InkedBox(DeviceRect(cell, ratio_));
            Touched(cell);
        }
    }
    const QColor colour = ToQColor(objects_.textColour);
    const int baseline = top + font.ascent;

    auto shapeAt = [&](std::int32_t i) -> const Shape& {
        return font.ShapeOf(*entry[i], shown[i], &image_);
    };
    auto isPoint = [&](std::int32_t i) { return shapeAt(i).mark; };
    TouchedArea touched(LogicalRect());
    for (std::int32_t i = 0; i < count; ++i) {
        const Shape& shape = shapeAt(i);
        if (shape.blank) continue;
        if (!shape.mark) {
            AddGlyphs(*entry[i], QPointF(left[i], baseline), colour, clip, &touched);
            continue;
        }
        const double centre = LetterCentreForPoint(left.data(), count, i, isPoint);
        AddGlyphs(*entry[i], QPointF(centre - shape.markInk.center().x(), baseline), colour,
                  nullptr, &touched);
    }
    Touched(touched.Rect());
}

void QtDrawSurface::DrawBoxedUnits(const BoxedUnit* units, std::int32_t count) {
    if (spritesFull_) ForgetSprites();
    // A filled background is drawn unit by unit, under each unit's own box.
    if (objects_.bkMode == BkMode::Opaque) {
        DrawSurface::DrawBoxedUnits(units, count);
        return;
    }
    Font& font = Selected();
    const QColor colour = ToQColor(objects_.textColour);
    const QRgb pen = colour.rgb();
    TouchedArea touched(LogicalRect());
    for (std::int32_t i = 0; i < count; ++i) {
        const BoxedUnit& unit = units[i];
        const QRect clip = ToQRect(unit.box);
        if (clip.isEmpty()) continue;
        const char16_t shown = font.Shown(unit.unit, unit.shownAs);
        UnitEntry& entry = font.Measured(shown);
        const Shape& shape = font.ShapeOf(entry, shown, &image_);
        if (shape.blank) continue;
        const std::int32_t x = unit.box.left + (clip.width() - entry.advance) / 2;
        const std::int32_t baseline =
            unit.box.top + (clip.height() - font.height) / 2 + font.ascent;
        if (shape.mark) {
            // Alone in its box, a point is centred on where its advance would start.
            AddGlyphs(entry, QPointF(x - shape.markInk.center().x(), baseline), colour, nullptr,
                      &touched);
        } else if (!CopyKnownLetter(entry, x, baseline, clip, colour, pen, &touched)) {
            AddGlyphs(entry, QPointF(x, baseline), colour, &clip, &touched);
        }
    }
    Touched(touched.Rect());
}

// The way most letters of a line are drawn, as AddGlyphs would draw them: a letter of one glyph
// at a whole device pixel, which its entry knows does not leave a box like its own, copied from
// the sprite its entry holds. False, having drawn nothing, for any other letter.
bool QtDrawSurface::CopyKnownLetter(UnitEntry& entry, std::int32_t x, std::int32_t baseline,
                                    const QRect& clip, const QColor& colour, QRgb pen,
                                    TouchedArea* touched) {
    const Shape& shape = entry.shape;
    if (shape.parts.size() != 1 || shape.parts.front().offset != QPointF() ||
        entry.generation != spriteGeneration_ || !entry.sprites[0] ||
        (ratio_ != 1.0 && ratio_ != 2.0)) {
        return false;
    }
    const QRect ink = shape.inkBox.translated(x, baseline);
    const bool inside = ink.left() >= clip.left() && ink.right() <= clip.right() &&
                        ink.top() >= clip.top() && ink.bottom() <= clip.bottom();
    if (!inside && (entry.clipRatio != ratio_ || entry.clipSeen != clip.translated(-x, -baseline) ||
                    entry.clipLeaves)) {
        return false;
    }
    Sprite& sprite = *entry.sprites[0];
    const int r = int(ratio_);
    const SpritePlace place{QPoint(x * r, baseline * r), QPointF()};
    if (!spritesOn_ || !sprite.usable || sprite.filled || sprite.spans.empty()) return false;
    const QRect& box = sprite.box;
    if (place.whole.x() + box.left() < 0 || place.whole.y() + box.top() < 0 ||
        place.whole.x() + box.right() >= imageWidth_ ||
        place.whole.y() + box.bottom() >= imageHeight_) {
        return false;
    }
    Painter();
    if (QueueMeets(sprite, place.whole)) FlushGlyphs();
    const Shape::Part& part = shape.parts.front();
    if (CopySprite(sprite, place, part.raw, part.glyph, colour, pen, nullptr, nullptr) !=
        SpriteCopy::Copied) {
        return false;
    }
    touched->Add(ink);
    return true;
}

// The device pixels a shape paints with the pen on the device pixel (0, 0), found by painting it
// once on a scratch image.
QRect QtDrawSurface::PaintedPixels(const Shape& shape) const {
    const QRect box = DeviceRect(shape.ink, ratio_).adjusted(-4, -4, 4, 4);
    // One scratch image and painter serve every shape: a painter costs more than a glyph.
    if (scratch_.width() < box.width() || scratch_.height() < box.height()) {
        if (scratchPainter_.isActive()) scratchPainter_.end();
        scratch_ = QImage(std::max(box.width(), scratch_.width()),
                          std::max(box.height(), scratch_.height()), QImage::Format_RGB32);
    }
    if (!scratchPainter_.isActive()) scratchPainter_.begin(&scratch_);
    scratchPainter_.resetTransform();
    scratchPainter_.fillRect(QRect(QPoint(0, 0), box.size()), Qt::white);
    scratchPainter_.scale(ratio_, ratio_);
    scratchPainter_.translate(-box.x() / ratio_, -box.y() / ratio_);
    scratchPainter_.setPen(Qt::black);
    shape.Paint(scratchPainter_, QPointF());
    int left = box.width(), right = -1, top = box.height(), bottom = -1;
    for (int y = 0; y < box.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(box.topLeft());
}

// Whether the shape at the pen position can paint outside the clip.
bool QtDrawSurface::LeavesClip(UnitEntry& entry, QPointF origin, const QRect& ink,
                               const QRect& clip) {
    // A pixel on every side for antialiasing: inside that, nothing can be cut.
    if (ink.left() >= clip.left() && ink.right() <= clip.right() && ink.top() >= clip.top() &&
        ink.bottom() <= clip.bottom()) {
        return false;
    }
    const Shape& shape = entry.shape;
    const QPointF device = origin * ratio_;
    const QPoint whole = device.toPoint();
    // At a whole pixel the answer depends only on the clip relative to the pen: the boxes of a
    // line's glyphs are alike, so the last answer mostly serves.
    const bool atWhole = device == QPointF(whole);
    const QRect relative = clip.translated(-origin.toPoint());
    if (atWhole && entry.clipRatio == ratio_ && entry.clipSeen == relative) return entry.clipLeaves;
    // Glyphs placed between device pixels are drawn at another phase than the one measured.
    const int slack = atWhole ? 0 : 1;
    if (!shape.painted) entry.shape.painted = PaintedPixels(shape);
    const QRect painted = shape.painted->translated(whole).adjusted(-slack, -slack, slack, slack);
    const QRect deviceClip = DeviceRect(clip, ratio_);
    const bool leaves = !painted.isEmpty() && !deviceClip.contains(painted);
    if (atWhole) {
        entry.clipSeen = relative;
        entry.clipRatio = ratio_;
        entry.clipLeaves = leaves;
    }
    return leaves;
}

// Queues the shape's glyphs at the pen position, or draws them clipped at once when they would
// paint outside the clip. The logical pixels drawn on are added to touched.
void QtDrawSurface::AddGlyphs(UnitEntry& entry, QPointF origin, const QColor& colour,
                              const QRect* clip, TouchedArea* touched) {
    const Shape& shape = entry.shape;
    // A pixel on every side for antialiasing and the glyph's sub-pixel placement. At a whole
    // pixel that is the shape's own box moved there.
    const QPoint whole = origin.toPoint();
    const QRect ink = QPointF(whole) == origin
                          ? shape.inkBox.translated(whole)
                          : shape.ink.translated(origin).adjusted(-1, -1, 1, 1).toAlignedRect();
    // What a glyph of a shape of one glyph needs is kept in the shape's entry.
    UnitEntry* cache = shape.parts.size() == 1 ? &entry : nullptr;
    if (clip && LeavesClip(entry, origin, ink, *clip)) {
        touched->Add(ink & *clip);
        if (cache) {
            // Copied from its sprite, only the pixels inside the clip. Glyphs queued without a
            // sprite go first, as they do before a glyph Qt draws clipped: Qt fills a run of
            // large glyphs as one outline, so where a run ends shows in its pixels.
            if (pendingUnknown_) FlushGlyphs();
            Painter();
            const Shape::Part& part = shape.parts.front();
            const QRect deviceClip = DeviceRect(*clip, ratio_);
            if (DrawSprite(part.raw, part.glyph, origin + part.offset, colour, nullptr, cache,
                           &deviceClip)) {
                return;
            }
        }
        DrawClipped(shape, origin, colour, *clip);
        return;
    }
    Painter();
    // The device pixels the glyphs may paint, for the queue; found when one is queued.
    QRect device;
    auto deviceBox = [&] {
        if (device.isNull()) device = DeviceRect(ink, ratio_).adjusted(-2, -2, 2, 2);
        return device;
    };
    for (const Shape::Part& part : shape.parts) {
        if (shape.mark) {
            const PointOutline& outline = OutlineOf(part.raw, part.glyph, cache);
            if (outline.fitted) {
                const QPointF fitted = FittedPointPosition(outline, origin + part.offset, ratio_);
                if (DrawSprite(part.raw, part.glyph, fitted, colour, &outline, cache)) continue;
                if (pendingDevice_.intersects(deviceBox())) FlushGlyphs();
                FillOutline(Painter(), outline, fitted, colour);
                InkedBox(deviceBox());
                continue;
            }
        }
        if (DrawSprite(part.raw, part.glyph, origin + part.offset, colour, nullptr, cache)) {
            continue;
        }
        if (part.raw != pendingFont_ || colour != pendingColour_) {
            FlushGlyphs();
            pendingFont_ = part.raw;
            pendingColour_ = colour;
        }
        // After the flush, which forgets the pixels of the glyphs it draws. A glyph with a
        // sprite is known pixel for pixel.
        Queued queued;
        queued.sprite =
            PlacedSprite(part.raw, part.glyph, origin + part.offset, nullptr, cache, &queued.place);
        if (queued.sprite && queued.sprite->filled) {
            // Until its run is drawn, known by its box, as Qt's fill of the run may reach it.
            queued.filled = std::exchange(queued.sprite, nullptr);
            pendingFilled_ = true;
        }
        queued.device =
            queued.sprite ? queued.sprite->box.translated(queued.place.whole) : deviceBox();
        pendingUnknown_ = pendingUnknown_ || !queued.sprite;
        pendingDevice_ |= queued.device;
        InkedBox(queued.device);
        pendingQueued_.push_back(queued);
        pendingGlyphs_.push_back(part.glyph);
        pendingPositions_.push_back(origin + part.offset);
    }
    touched->Add(ink);
}

// How a point glyph is drawn, from the entry when it knows (a shape of one glyph).
const PointOutline& QtDrawSurface::OutlineOf(const QRawFont* raw, quint32 glyph,
                                             UnitEntry* entry) const {
    if (entry && entry->generation == spriteGeneration_ && entry->outline) return *entry->outline;
    auto [it, made] = outlines_.try_emplace({raw, glyph});
    if (made) it->second = FitPointToPixels(*raw, glyph, ratio_);
    if (entry) {
        if (entry->generation != spriteGeneration_) {
            entry->sprites = {};
            entry->generation = spriteGeneration_;
        }
        entry->outline = &it->second;
    }
    return it->second;
}

// Draws the shape as if clipped: the pixels it may paint outside the clip are kept before and put
// back after, so Qt needs no clip of its own (which would cost a table over the whole image).
void QtDrawSurface::DrawClipped(const Shape& shape, QPointF origin, const QColor& colour,
                                const QRect& clip) {
    FlushGlyphs();
    const QPointF device = origin * ratio_;
    const QPoint whole = device.toPoint();
    const int slack = (device == QPointF(whole)) ? 1 : 2;
    if (!shape.painted) const_cast<Shape&>(shape).painted = PaintedPixels(shape);
    const QRect area =
        shape.painted->translated(whole).adjusted(-slack, -slack, slack, slack) & image_.rect();
    if (area.isEmpty()) return;
    const QRect deviceClip = DeviceRect(clip, ratio_);

    QVarLengthArray<QRgb, 4096> kept(qsizetype(area.width()) * area.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y)) + area.left();
        std::copy(line, line + area.width(),
                  kept.data() + qsizetype(y - area.top()) * area.width());
    }
    InkedBox(area);
    QPainter& painter = Painter();
    painter.setPen(colour);
    shape.Paint(painter, origin);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const QRgb* before = kept.data() + qsizetype(y - area.top()) * area.width() - area.left();
        const bool rowInside = y >= deviceClip.top() && y <= deviceClip.bottom();
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!rowInside || x < deviceClip.left() || x > deviceClip.right()) line[x] = before[x];
        }
    }
}

std::int32_t QtDrawSurface::DrawText(const char16_t* text, std::int32_t count, const Rect& rect) {
    return DrawTextAs(text, nullptr, count, rect);
}

std::int32_t QtDrawSurface::DrawTextAs(const char16_t* text, const char16_t* shownAs,
                                       std::int32_t count, const Rect& rect) {
    Font& font = Selected();
    const std::int32_t n = LengthOf(text, count);
    std::int32_t width = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        width += font.Advance(font.Shown(text[i], shownAs ? shownAs[i] : 0));
    }
    const std::int32_t height = font.height;
    const std::int32_t x = rect.left + (rect.right - rect.left - width) / 2;
    const std::int32_t y = rect.top + (rect.bottom - rect.top - height) / 2;
    const QRect clip = ToQRect(rect);
    if (clip.isEmpty()) return height;
    DrawUnits(font, x, y, text, shownAs, n, &clip);
    return height;
}

void QtDrawSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                               const char16_t* text, std::int32_t count) {
    if (opaque && rect) {
        FlushGlyphs();
        Painter().fillRect(ToQRect(*rect), ToQColor(objects_.bkColour));
        InkedBox(DeviceRect(ToQRect(*rect), ratio_));
        Touched(ToQRect(*rect));
    }
    DrawUnits(Selected(), x, y, text, nullptr, LengthOf(text, count), nullptr);
}
