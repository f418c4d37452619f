#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/qt_draw_surface.h"
#include "platform/qt_surface_records.h"

// Pre-blended glyph sprites of the Qt surface: made once per glyph and device phase, and per pen
// and background colour, then copied into the image instead of going through Qt's blending.

using qt_surface::DeviceRect;
using qt_surface::MaxCachedGlyphSize;
using qt_surface::PaintRunAt;

namespace {

// How many sprite pixels (over all colours) are kept before the cache starts again: a page of the
// book holds a few hundred distinct glyph and colour pairs, far fewer than this.
constexpr std::size_t kSpritePixelLimit = std::size_t(1) << 20;

// How many drawings over ink are kept for one glyph sprite (see CopyRemembered).
constexpr std::size_t kRememberedPerSprite = 48;

// Paints one glyph at a logical position in the pen colour: a point fitted to the pixel grid from
// its outline, any other glyph as Qt draws a run of one.
void PaintGlyph(QPainter& painter, const QRawFont& raw, quint32 glyph, QPointF position,
                const PointOutline* outline, QColor pen) {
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

// Paints the glyph (or the point's fitted outline) in the pen colour over the background, its
// whole device position at -box.topLeft() of the image and its fraction at phase, as the surface's
// own painter would: same ratio, same transform, positions that are exact in both.
void PaintGlyphAt(QImage& image, const QRect& box, const QRawFont& raw, quint32 glyph,
                  QPointF phase, const PointOutline* outline, QColor pen, QColor background) {
    const qreal ratio = image.devicePixelRatio();
    image.fill(background);
    QPainter painter(&image);
    const QPointF position((-box.x() + phase.x()) / ratio, (-box.y() + phase.y()) / ratio);
    PaintGlyph(painter, raw, glyph, position, outline, pen);
}

// Four pixels at a time, in the vector registers every x86-64 and ARM64 processor has.
using FourPixels = QRgb __attribute__((vector_size(16)));

// Whether the count pixels from line all hold the colour. Past four pixels the last four are
// looked at as one group too, overlapping the groups before: no pixel is looked at alone.
inline __attribute__((always_inline)) bool AllPixelsAre(const QRgb* line, std::int32_t count,
                                                        QRgb colour) {
    if (count < 4) {
        // One pixel, or two pairs (overlapping for three).
        if (count < 2) return count == 0 || line[0] == colour;
        const std::uint64_t two = std::uint64_t(colour) * 0x100000001u;
        std::uint64_t first, last;
        std::memcpy(&first, line, sizeof first);
        std::memcpy(&last, line + count - 2, sizeof last);
        return ((first ^ two) | (last ^ two)) == 0;
    }
    const FourPixels four = {colour, colour, colour, colour};
    FourPixels differ = {0, 0, 0, 0};
    FourPixels pixels;
    for (std::int32_t i = 0; i + 4 <= count; i += 4) {
        std::memcpy(&pixels, line + i, sizeof pixels);
        differ |= pixels ^ four;
    }
    std::memcpy(&pixels, line + count - 4, sizeof pixels);
    differ |= pixels ^ four;
    return (differ[0] | differ[1] | differ[2] | differ[3]) == 0;
}

// Copies count pixels, four at a time, the last four overlapping the groups before.
inline __attribute__((always_inline)) void CopyPixels(const QRgb* from, QRgb* to,
                                                      std::int32_t count) {
    if (count < 4) {
        // One pixel, or two pairs (overlapping for three).
        if (count < 2) {
            if (count == 1) to[0] = from[0];
            return;
        }
        std::uint64_t first, last;
        std::memcpy(&first, from, sizeof first);
        std::memcpy(&last, from + count - 2, sizeof last);
        std::memcpy(to, &first, sizeof first);
        std::memcpy(to + count - 2, &last, sizeof last);
        return;
    }
    FourPixels pixels;
    for (std::int32_t i = 0; i + 4 <= count; i += 4) {
        std::memcpy(&pixels, from + i, sizeof pixels);
        std::memcpy(to + i, &pixels, sizeof pixels);
    }
    std::memcpy(&pixels, from + count - 4, sizeof pixels);
    std::memcpy(to + count - 4, &pixels, sizeof pixels);
}

// Whether every point of a glyph's outline (from the pen position, in logical pixels) lies on the
// 1/64 pixel grid. Qt fills a glyph past its glyph cache size by building its outline at the
// glyph's place and cutting its curves into lines there, in floating point; from such points all
// of that arithmetic is exact, so the glyph takes the same pixels, each with the same coverage,
// at every whole device pixel (within the image, where no curve is dropped). Quadratic curves
// made cubic put points on thirds, which round one way at one place and the other way at
// another: such glyphs fill a few edge pixels a level apart from place to place.
bool OnSixtyFourthGrid(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const qreal x = element.x * 64, y = element.y * 64;
        if (x != std::floor(x) || y != std::floor(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6) {
            return false;
        }
    }
    return !path.isEmpty();
}

}  // namespace

void qt_surface::PaintRunAt(QImage& image, const QRect& box, const QRawFont& raw,
                            const std::vector<std::pair<quint32, QPointF>>& members, QColor pen,
                            QColor background) {
    const qreal ratio = image.devicePixelRatio();
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(pen);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const auto& [glyph, at] : members) {
        glyphs.push_back(glyph);
        positions.push_back(QPointF((-box.x() + at.x()) / ratio, (-box.y() + at.y()) / ratio));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(), run);
}

void QtDrawSurface::ForgetSprites() {
    FlushGlyphs();  // queued glyphs may hold sprites
    sprites_.clear();
    clusters_.clear();
    spriteColours_ = 0;
    spritesFull_ = false;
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
    sprite.filled = !outline && raw->pixelSize() * ratio_ >= MaxCachedGlyphSize();
    QRectF ink = raw->boundingRect(glyph);
    bool sameEverywhere = true;
    if (sprite.filled) {
        const QPainterPath path = raw->pathForGlyph(glyph);
        sameEverywhere = OnSixtyFourthGrid(path);
        ink |= path.controlPointRect();
        sprite.reach = DeviceRect(path.controlPointRect(), ratio_).adjusted(-1, -1, 1, 1);
    }
    const QRect box = DeviceRect(ink, ratio_).adjusted(-4, -4, 5, 5);
    sprite.scratchBox = box;
    QImage& scratch = SpriteScratch(box);
    PaintGlyphAt(scratch, box, *raw, glyph, phase, outline, Qt::white, Qt::black);
    sprite.usable = !MeasureTouched(sprite, scratch) && sameEverywhere;
    return sprite;
}

// Finds the pixels the sprite touches on the scratch image, where it was painted white on black
// over its scratch box: its spans, rows and box. True when ink lies on the image's edge, where it
// may have been cut.
bool QtDrawSurface::MeasureTouched(Sprite& sprite, const QImage& scratch) {
    const QRect box = sprite.scratchBox;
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
            left = std::min(left, start);
            right = std::max(right, x - 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Ink on the scratch image's edge may have been cut: such a glyph is left to Qt.
    const bool cut = right >= 0 && (left == 0 || top == 0 || right == box.width() - 1 ||
                                    bottom == box.height() - 1);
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
    return cut;
}

// The sprite of the glyph drawn at position (logical pixels), and where it stands: none when
// sprites are off, at a ratio other than 1 or 2, at a position between quarter device pixels, or
// where the glyph cannot be copied (cut on its scratch image, or reaching past the image). A
// sprite of a glyph Qt fills as an outline (see Sprite::filled) is not to be copied at once.
QtDrawSurface::Sprite* QtDrawSurface::PlacedSprite(const QRawFont* raw, quint32 glyph,
                                                   QPointF position, const PointOutline* outline,
                                                   UnitEntry* entry, SpritePlace* place) const {
    if (!spritesOn_ || (ratio_ != 1.0 && ratio_ != 2.0)) return nullptr;
    const QPointF device = position * ratio_;
    // Most glyphs stand on a whole device pixel, and their entry knows the sprite there.
    if (entry && entry->generation == spriteGeneration_ && entry->sprites[0] &&
        device.x() == std::floor(device.x()) && device.y() == std::floor(device.y()) &&
        std::abs(device.x()) < 1e6 && std::abs(device.y()) < 1e6) {
        Sprite* sprite = entry->sprites[0];
        place->whole = QPoint(int(device.x()), int(device.y()));
        place->phase = QPointF();
        const QRect& box = sprite->box;
        const bool inside =
            sprite->spans.empty() ||
            (place->whole.x() + box.left() >= 0 && place->whole.y() + box.top() >= 0 &&
             place->whole.x() + box.right() < imageWidth_ &&
             place->whole.y() + box.bottom() < imageHeight_);
        return sprite->usable && inside && ReachInside(*sprite, place->whole) ? sprite : nullptr;
    }
    const double wholeX = std::floor(device.x());
    const double wholeY = std::floor(device.y());
    const double quarterX = (device.x() - wholeX) * 4;
    const double fractionY = device.y() - wholeY;
    const double quarterY = fractionY * 4;
    if (quarterX != std::floor(quarterX)) return nullptr;
    // A fitted point stands at the same vertical fraction wherever it is: its sprite is made there.
    if (!outline && quarterY != std::floor(quarterY)) return nullptr;
    if (std::abs(wholeX) > 1e6 || std::abs(wholeY) > 1e6) return nullptr;
    place->whole = QPoint(int(wholeX), int(wholeY));
    const QPoint quarters{int(quarterX), outline ? 0 : int(quarterY)};
    place->phase = QPointF(quarterX / 4, outline ? fractionY : quarterY / 4);
    Sprite* found = nullptr;
    const int phaseIndex = quarters.x() * 4 + quarters.y();
    if (entry && entry->generation == spriteGeneration_) found = entry->sprites[phaseIndex];
    if (!found) {
        found = &SpriteFor(raw, glyph, quarters, place->phase, outline);
        if (entry) {
            if (entry->generation != spriteGeneration_) {
                entry->sprites = {};
                entry->outline = nullptr;
                entry->generation = spriteGeneration_;
            }
            entry->sprites[phaseIndex] = found;
        }
    }
    if (!found->usable || !ReachInside(*found, place->whole)) return nullptr;
    const QRect target = found->box.translated(place->whole);
    if (!found->spans.empty() &&
        (target.left() < 0 || target.top() < 0 || target.right() >= imageWidth_ ||
         target.bottom() >= imageHeight_)) {
        return nullptr;
    }
    return found;
}

// Whether two sprites, each at its whole device position, take a pixel in common (or lie
// between the same row's first and last touched pixels).
bool QtDrawSurface::RowsMeet(const Sprite& a, QPoint atA, const Sprite& b, QPoint atB) {
    std::size_t i = 0, j = 0;
    while (i < a.rows.size() && j < b.rows.size()) {
        const int yA = atA.y() + a.rows[i].dy;
        const int yB = atB.y() + b.rows[j].dy;
        if (yA != yB) {
            (yA < yB ? i : j) += 1;
            continue;
        }
        const int leftA = atA.x() + a.rows[i].dx;
        const int leftB = atB.x() + b.rows[j].dx;
        if (leftA < leftB + b.rows[j].length && leftB < leftA + a.rows[i].length) return true;
        ++i;
        ++j;
    }
    return false;
}

// Whether a glyph Qt fills as an outline has every control point of its outline inside the image
// at the whole device position: Qt replaces a curve that lies wholly outside by a line.
bool QtDrawSurface::ReachInside(const Sprite& sprite, QPoint whole) const {
    if (!sprite.filled) return true;
    const QRect reach = sprite.reach.translated(whole);
    return reach.left() >= 0 && reach.top() >= 0 && reach.right() < imageWidth_ &&
           reach.bottom() < imageHeight_;
}

// Whether a queued glyph may paint a pixel the sprite at whole takes: glyphs queued with a
// sprite of their own are known pixel for pixel, the others by their boxes.
bool QtDrawSurface::QueueMeets(const Sprite& sprite, QPoint whole) const {
    if (pendingQueued_.empty()) return false;
    const QRect target = sprite.box.translated(whole);
    // Most glyphs lie clear of the queue's bounds: a look at four numbers, made here.
    if (target.left() > pendingDevice_.right() || target.right() < pendingDevice_.left() ||
        target.top() > pendingDevice_.bottom() || target.bottom() < pendingDevice_.top()) {
        return false;
    }
    // A queue with glyphs known only by their boxes (large glyphs among them, which Qt fills
    // together) ends as it always has, wherever its boxes may meet the sprite.
    if (pendingUnknown_) return true;
    for (const Queued& queued : pendingQueued_) {
        const QRect& device = queued.device;
        if (device.left() > target.right() || device.right() < target.left() ||
            device.top() > target.bottom() || device.bottom() < target.top() || device.isEmpty()) {
            continue;
        }
        if (!queued.sprite || RowsMeet(*queued.sprite, queued.place.whole, sprite, whole)) {
            return true;
        }
    }
    return false;
}

// The sprite's pixels in the pen colour over the background, made on first need: none when the
// cache is full (failure says whether to start it again) or Qt paints outside the touched pixels.
const QtDrawSurface::SpritePixels* QtDrawSurface::SpriteColours(
    Sprite& sprite, const SpritePlace& place, const QRawFont* raw, quint32 glyph,
    const QColor& colour, QRgb pen, const PointOutline* outline, QRgb background,
    SpriteCopy* failure) {
    for (const SpritePixels& known : sprite.colours) {
        if (known.pen == pen && known.background == background) {
            *failure = SpriteCopy::NotCopied;
            return known.exact ? &known : nullptr;
        }
    }
    if (spriteColours_ + sprite.rowPixels > kSpritePixelLimit) {
        // Start again, or for a glyph too big to keep, leave it to Qt.
        *failure = spriteColours_ == 0 ? SpriteCopy::NotCopied : SpriteCopy::CacheFull;
        return nullptr;
    }
    SpritePixels made{pen, background, true, {}};
    made.pixels.reserve(sprite.rowPixels);
    QImage& scratch = SpriteScratch(sprite.scratchBox);
    if (sprite.members.empty()) {
        PaintGlyphAt(scratch, sprite.scratchBox, *raw, glyph, place.phase, outline, colour,
                     QColor(background));
    } else {
        PaintRunAt(scratch, sprite.scratchBox, *raw, sprite.members, colour, QColor(background));
    }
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
    *failure = SpriteCopy::NotCopied;
    return sprite.colours.back().exact ? &sprite.colours.back() : nullptr;
}

// Copies the glyph's pre-blended pixels to the image (those inside the device clip, when given)
// when every pixel it takes there holds one background colour. Otherwise (a point over a
// letter, ink over ink, the edge of a highlight) Qt must blend it, and nothing is drawn here.
// A row on paper nothing has been drawn on since it was filled is known to hold the paper's
// colour without a look.
QtDrawSurface::SpriteCopy QtDrawSurface::CopySprite(Sprite& sprite, const SpritePlace& place,
                                                    const QRawFont* raw, quint32 glyph,
                                                    const QColor& colour, QRgb pen,
                                                    const PointOutline* outline,
                                                    const QRect* deviceClip) {
    const QPoint whole = place.whole;
    // The image's memory as the painter found it (every caller has made sure of the painter).
    const qsizetype stride = bytesPerLine_;
    QRgb* const base = reinterpret_cast<QRgb*>(pixels_ + whole.y() * stride) + whole.x();
    if (sprite.rowsStride != stride) {
        sprite.rowStarts.clear();
        for (const Sprite::Span& row : sprite.rows) {
            sprite.rowStarts.push_back(row.dy * (stride / qsizetype(sizeof(QRgb))) + row.dx);
        }
        sprite.rowsStride = stride;
    }
    const std::size_t rows = sprite.rows.size();
    // Each row's part inside the clip: [first, last) from the row's own start.
    constexpr std::int32_t kEverywhere = 1 << 28;  // far past any image, without overflow
    std::int32_t clipLeft = -kEverywhere, clipRight = kEverywhere;
    std::int32_t clipTop = -kEverywhere, clipBottom = kEverywhere;
    if (deviceClip) {
        clipLeft = deviceClip->left() - whole.x();
        clipRight = deviceClip->right() + 1 - whole.x();
        clipTop = deviceClip->top() - whole.y();
        clipBottom = deviceClip->bottom() + 1 - whole.y();
    }
    auto part = [&](std::size_t r) {
        const Sprite::Span& row = sprite.rows[r];
        if (!deviceClip) return std::pair<int, int>(0, row.length);
        if (row.dy < clipTop || row.dy >= clipBottom) return std::pair<int, int>(0, 0);
        const int first = std::max(0, clipLeft - row.dx);
        const int last = std::min(row.length, clipRight - row.dx);
        return first < last ? std::pair<int, int>(first, last) : std::pair<int, int>(0, 0);
    };
    std::size_t firstRow = 0;
    while (firstRow < rows && part(firstRow).first >= part(firstRow).second) ++firstRow;
    if (firstRow == rows) return SpriteCopy::Copied;  // nothing of it inside the clip
    const QRgb background = base[sprite.rowStarts[firstRow] + part(firstRow).first];
    const bool paperColour = background == paperColour_;
    if (!deviceClip) {
        // The whole glyph: the same as below without cutting the rows. Most glyphs lie wholly
        // on the paper, where each row's look at what was drawn is one comparison.
        const QRect& box = sprite.box;
        const bool onPaper =
            whole.x() + box.left() >= paper_.left() && whole.x() + box.right() <= paper_.right() &&
            whole.y() + box.top() >= paper_.top() && whole.y() + box.bottom() <= paper_.bottom();
        // Each row is marked as drawn on as it is looked at: a glyph that is not copied here is
        // drawn by Qt, which marks its whole box.
        int* const inkFrom = inkFrom_.data() + whole.y();
        int* const inkTo = inkTo_.data() + whole.y();
        for (std::size_t r = 0; r < rows; ++r) {
            const Sprite::Span& row = sprite.rows[r];
            const int x = whole.x() + row.dx;
            const int right = x + row.length - 1;
            bool fresh;
            if (onPaper) {
                int& from = inkFrom[row.dy];
                int& to = inkTo[row.dy];
                fresh = right < from || x > to;
                from = std::min(from, x);
                to = std::max(to, right);
            } else {
                fresh = OnPaper(whole.y() + row.dy, x, right);
                Inked(whole.y() + row.dy, x, right);
            }
            if ((!fresh || !paperColour) &&
                !AllPixelsAre(base + sprite.rowStarts[r], row.length, background)) {
                if (copyingQueued_) return SpriteCopy::NotCopied;
                return CopyRemembered(sprite, place, raw, glyph, colour, pen, outline);
            }
        }
        const SpritePixels* colours = nullptr;
        for (const SpritePixels& known : sprite.colours) {
            if (known.pen == pen && known.background == background) {
                if (!known.exact) return SpriteCopy::NotCopied;
                colours = &known;
                break;
            }
        }
        if (!colours) {
            SpriteCopy failure = SpriteCopy::NotCopied;
            colours = SpriteColours(sprite, place, raw, glyph, colour, pen, outline, background,
                                    &failure);
            if (!colours) return failure;
        }
        const QRgb* pixels = colours->pixels.data();
        for (std::size_t r = 0; r < rows; ++r) {
            const std::int32_t length = sprite.rows[r].length;
            CopyPixels(pixels, base + sprite.rowStarts[r], length);
            pixels += length;
        }
        ++spritesDrawn_;
        return SpriteCopy::Copied;
    }
    for (std::size_t r = firstRow; r < rows; ++r) {
        const auto [from, to] = part(r);
        if (from >= to) continue;
        const Sprite::Span& row = sprite.rows[r];
        const int y = whole.y() + row.dy;
        const int x = whole.x() + row.dx;
        if (paperColour && OnPaper(y, x + from, x + to - 1)) continue;
        if (!AllPixelsAre(base + sprite.rowStarts[r] + from, to - from, background)) {
            return SpriteCopy::NotCopied;
        }
    }
    SpriteCopy failure = SpriteCopy::NotCopied;
    const SpritePixels* colours =
        SpriteColours(sprite, place, raw, glyph, colour, pen, outline, background, &failure);
    if (!colours) return failure;
    const QRgb* pixels = colours->pixels.data();
    for (std::size_t r = 0; r < rows; ++r) {
        const auto [from, to] = part(r);
        const Sprite::Span& row = sprite.rows[r];
        if (from < to) {
            CopyPixels(pixels + from, base + sprite.rowStarts[r] + from, to - from);
            const int x = whole.x() + row.dx;
            Inked(whole.y() + row.dy, x + from, x + to - 1);
        }
        pixels += row.length;
    }
    ++spritesDrawn_;
    return SpriteCopy::Copied;
}

// Draws a whole glyph that meets ink (a point over its letter, mostly) as Qt drew it over the same
// pixels before, or has Qt draw it now, alone, and keeps what it left: the same letters take the
// same points again and again.
QtDrawSurface::SpriteCopy QtDrawSurface::CopyRemembered(Sprite& sprite, const SpritePlace& place,
                                                        const QRawFont* raw, quint32 glyph,
                                                        const QColor& colour, QRgb pen,
                                                        const PointOutline* outline) {
    const QPoint whole = place.whole;
    QRgb* const base = reinterpret_cast<QRgb*>(pixels_ + whole.y() * bytesPerLine_) + whole.x();
    const std::size_t rows = sprite.rows.size();
    QVarLengthArray<QRgb, 512> under(sprite.rowPixels);
    std::uint64_t hash = 14695981039346656037u;
    QRgb* into = under.data();
    for (std::size_t r = 0; r < rows; ++r) {
        const QRgb* from = base + sprite.rowStarts[r];
        for (std::int32_t i = 0; i < sprite.rows[r].length; ++i) {
            hash = (hash ^ from[i]) * 1099511628211u;
            *into++ = from[i];
        }
    }
    auto inked = [&] {
        for (const Sprite::Span& row : sprite.rows) {
            const int x = whole.x() + row.dx;
            Inked(whole.y() + row.dy, x, x + row.length - 1);
        }
        ++spritesDrawn_;
    };
    const std::size_t bytes = std::size_t(sprite.rowPixels) * sizeof(QRgb);
    for (const Sprite::Remembered& known : sprite.remembered) {
        if (known.pen != pen || known.hash != hash ||
            std::memcmp(known.under.data(), under.data(), bytes) != 0) {
            continue;
        }
        const QRgb* pixels = known.after.data();
        for (std::size_t r = 0; r < rows; ++r) {
            CopyPixels(pixels, base + sprite.rowStarts[r], sprite.rows[r].length);
            pixels += sprite.rows[r].length;
        }
        inked();
        return SpriteCopy::Copied;
    }
    // A point met over many different letters is left to Qt past a few of them, so that the
    // look through what is kept stays short.
    if (sprite.remembered.size() >= kRememberedPerSprite) return SpriteCopy::NotCopied;
    const std::size_t kept = 2 * std::size_t(sprite.rowPixels);
    if (spriteColours_ + kept > kSpritePixelLimit) {
        return spriteColours_ == 0 ? SpriteCopy::NotCopied : SpriteCopy::CacheFull;
    }
    FlushGlyphs();
    PaintGlyph(painter_, *raw, glyph, (QPointF(whole) + place.phase) / ratio_, outline, colour);
    Sprite::Remembered made{pen, hash, std::vector<QRgb>(under.begin(), under.end()), {}};
    made.after.reserve(std::size_t(sprite.rowPixels));
    for (std::size_t r = 0; r < rows; ++r) {
        const QRgb* from = base + sprite.rowStarts[r];
        made.after.insert(made.after.end(), from, from + sprite.rows[r].length);
    }
    sprite.remembered.push_back(std::move(made));
    spriteColours_ += kept;
    inked();
    return SpriteCopy::Copied;
}

// Copies the glyph from its sprite where one serves (see CopySprite), after the queued glyphs
// that may paint under it.
bool QtDrawSurface::DrawSprite(const QRawFont* raw, quint32 glyph, QPointF position,
                               const QColor& colour, const PointOutline* outline, UnitEntry* entry,
                               const QRect* deviceClip) {
    SpritePlace place;
    Sprite* sprite = PlacedSprite(raw, glyph, position, outline, entry, &place);
    if (!sprite) return false;
    if (sprite->spans.empty()) return true;  // Qt would paint nothing
    // Unclipped, such a glyph is queued: whether it may be copied depends on its run.
    if (sprite->filled && !deviceClip) return false;
    if (QueueMeets(*sprite, place.whole)) FlushGlyphs();
    switch (CopySprite(*sprite, place, raw, glyph, colour, colour.rgb(), outline, deviceClip)) {
        case SpriteCopy::Copied:
            return true;
        case SpriteCopy::NotCopied:
            return false;
        case SpriteCopy::CacheFull:
            break;
    }
    // The glyph at hand is made anew in an empty cache.
    ForgetSprites();
    return DrawSprite(raw, glyph, position, colour, outline, entry, deviceClip);
}
