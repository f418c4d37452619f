#include <QImage>
#include <QList>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/qt_draw_surface.h"
#include "platform/qt_surface_records.h"

// Glyphs past Qt's glyph cache size, which Qt fills as outlines, a queued run of them as one
// outline: where that fill's pixels may be copied from sprites instead.

// Whether two sets of stretches of pixels (each ordered by row), each at its whole device
// position, come within margin pixels of each other.
template <class Span>
bool QtDrawSurface::SpansNear(const std::vector<Span>& a, QPoint atA, const std::vector<Span>& b,
                              QPoint atB, int margin) {
    std::size_t from = 0;
    for (const Span& spanA : a) {
        const int yA = atA.y() + spanA.dy;
        while (from < b.size() && atB.y() + b[from].dy < yA - margin) ++from;
        for (std::size_t j = from; j < b.size() && atB.y() + b[j].dy <= yA + margin; ++j) {
            const int leftA = atA.x() + spanA.dx;
            const int leftB = atB.x() + b[j].dx;
            if (leftA < leftB + b[j].length + margin && leftB < leftA + spanA.length + margin) {
                return true;
            }
        }
    }
    return false;
}

// The sprite of the queued glyphs (members, in queue order, all with sprites of their own) filled
// together, as Qt fills them in one run: made once for each font, glyphs, relative places and
// phases. None when it cannot serve.
QtDrawSurface::Sprite* QtDrawSurface::ClusterSprite(const std::vector<std::size_t>& members) {
    const Queued& first = pendingQueued_[members.front()];
    std::vector<std::int64_t> key{reinterpret_cast<std::intptr_t>(pendingFont_)};
    for (std::size_t i : members) {
        const Queued& queued = pendingQueued_[i];
        const QPoint from = queued.place.whole - first.place.whole;
        key.insert(key.end(), {std::int64_t(pendingGlyphs_[qsizetype(i)]), from.x(), from.y(),
                               std::int64_t(queued.place.phase.x() * 4) * 4 +
                                   std::int64_t(queued.place.phase.y() * 4)});
    }
    std::unique_ptr<Sprite>& slot = clusters_[key];
    if (!slot) {
        slot = std::make_unique<Sprite>();
        Sprite& sprite = *slot;
        sprite.filled = true;
        QRect box;
        for (std::size_t i : members) {
            const Queued& queued = pendingQueued_[i];
            const QPoint from = queued.place.whole - first.place.whole;
            sprite.members.emplace_back(pendingGlyphs_[qsizetype(i)],
                                        QPointF(from) + queued.place.phase);
            box |= queued.filled->scratchBox.translated(from);
        }
        sprite.scratchBox = box;
        QImage& scratch = SpriteScratch(box);
        qt_surface::PaintRunAt(scratch, box, *pendingFont_, sprite.members, Qt::white, Qt::black);
        sprite.usable = !MeasureTouched(sprite, scratch);
    }
    return slot->usable && !slot->spans.empty() ? slot.get() : nullptr;
}

// Qt fills a run of glyphs past its glyph cache size as one outline: in a pixel two glyphs' edges
// share, their coverage adds up inside the one fill, where copies would blend one over the
// other. A glyph no other glyph of the run comes within two pixels of gets from the run's fill
// just what it gets filled alone: no other glyph's edge enters its pixels, not even one too faint
// to touch a pixel of that glyph's own (such an edge lies beside a pixel it touches). So do a few
// glyphs near one another, filled together, that no other glyph comes near. Such glyphs are
// copied from their sprites (a cluster's sprite made of them filled together), where those
// serve; the rest stay in the run, for Qt.
void QtDrawSurface::CopyApartGlyphs() {
    constexpr int kApart = 2;
    constexpr std::size_t kLargestCluster = 4;
    const std::size_t count = pendingQueued_.size();
    auto boxOf = [&](const Queued& queued) {
        return queued.filled ? queued.filled->box.translated(queued.place.whole) : queued.device;
    };
    // The glyphs near one another, in groups: each glyph's group is found by following group.
    std::vector<std::size_t> group(count);
    std::iota(group.begin(), group.end(), std::size_t(0));
    auto root = [&](std::size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    std::vector<bool> blocked(count, false);  // the group holds a glyph with no sprite
    for (std::size_t i = 0; i < count; ++i) {
        const Queued& glyph = pendingQueued_[i];
        if (!glyph.filled) blocked[i] = true;
        const QRect near = boxOf(glyph).adjusted(-kApart, -kApart, kApart, kApart);
        for (std::size_t j = i + 1; j < count; ++j) {
            const Queued& other = pendingQueued_[j];
            if (!near.intersects(boxOf(other))) continue;
            if (glyph.filled && other.filled) {
                // The rows first, from first to last touched pixel: few, and mostly enough.
                const QPoint at = glyph.place.whole, otherAt = other.place.whole;
                if (!SpansNear(glyph.filled->rows, at, other.filled->rows, otherAt, kApart) ||
                    !SpansNear(glyph.filled->spans, at, other.filled->spans, otherAt, kApart)) {
                    continue;
                }
            }
            group[root(j)] = root(i);
        }
    }
    std::vector<std::vector<std::size_t>> groups(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = root(i);
        groups[r].push_back(i);
        if (blocked[i]) blocked[r] = true;
    }
    std::vector<bool> copied(count, false);
    bool any = false;
    copyingQueued_ = true;
    for (std::size_t r = 0; r < count; ++r) {
        const std::vector<std::size_t>& members = groups[r];
        if (members.empty() || blocked[r] || members.size() > kLargestCluster) continue;
        const Queued& first = pendingQueued_[members.front()];
        Sprite* sprite = members.size() == 1 ? first.filled : ClusterSprite(members);
        if (!sprite) continue;
        // A full cache leaves the glyphs to Qt: starting it again here would forget the sprites
        // the queue and the flush's callers hold.
        const SpriteCopy copy = CopySprite(
            *sprite, sprite->members.empty() ? first.place : SpritePlace{first.place.whole, {}},
            pendingFont_, pendingGlyphs_[qsizetype(members.front())], pendingColour_,
            pendingColour_.rgb(), nullptr, nullptr);
        spritesFull_ = spritesFull_ || copy == SpriteCopy::CacheFull;
        if (copy != SpriteCopy::Copied) {
            continue;
        }
        for (std::size_t i : members) copied[i] = true;
        any = true;
    }
    copyingQueued_ = false;
    if (!any) return;
    qsizetype kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (copied[i]) continue;
        pendingGlyphs_[kept] = pendingGlyphs_[qsizetype(i)];
        pendingPositions_[kept] = pendingPositions_[qsizetype(i)];
        ++kept;
    }
    pendingGlyphs_.resize(kept);
    pendingPositions_.resize(kept);
}
