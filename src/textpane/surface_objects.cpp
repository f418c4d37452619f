/*
 * Keeps the pens and brushes a surface creates in id-keyed colour maps, numbering them from
 * nextId. The stock ids 1 to 3 live only in switch statements: they have no map entries, so they
 * can always be selected and can never be deleted. Selection swaps the stored handle and returns
 * the old one. ObjectTableSurface forwards its object calls here and keeps only the low 24 bits of
 * colours.
 */
#include "textpane/surface_objects.h"

#include <utility>

namespace {
// Pens and brushes use separate id sets for stock objects, so id 1 is the white brush but the
// black pen.
constexpr std::uint32_t kWhiteBrushId = 1;
constexpr std::uint32_t kBlackBrushId = 2;
constexpr std::uint32_t kNullBrushId = 3;
constexpr std::uint32_t kBlackPenId = 1;
constexpr std::uint32_t kWhitePenId = 2;
constexpr std::uint32_t kNullPenId = 3;
}  // namespace

// A new surface starts with the black pen and the white brush selected.
SurfaceObjects::SurfaceObjects() : pen{kBlackPenId}, brush{kWhiteBrushId} {}

PenHandle SurfaceObjects::AddPen(Colour colour) {
    // One counter serves both kinds, so a created pen and a created brush never share an id.
    const PenHandle handle{nextId++};
    pens[handle.id] = colour;
    return handle;
}

BrushHandle SurfaceObjects::AddBrush(Colour colour) {
    const BrushHandle handle{nextId++};
    brushes[handle.id] = colour;
    return handle;
}

PenHandle SurfaceObjects::SelectPen(PenHandle handle) {
    const bool stock = handle.id >= kBlackPenId && handle.id <= kNullPenId;
    // A handle that is neither stock nor created here gives an empty handle and leaves the
    // selection unchanged.
    if (!stock && !pens.contains(handle.id)) return PenHandle{};
    return std::exchange(pen, handle);
}

BrushHandle SurfaceObjects::SelectBrush(BrushHandle handle) {
    const bool stock = handle.id >= kWhiteBrushId && handle.id <= kNullBrushId;
    if (!stock && !brushes.contains(handle.id)) return BrushHandle{};
    return std::exchange(brush, handle);
}

std::optional<Colour> SurfaceObjects::PenColour(PenHandle handle) const {
    switch (handle.id) {
        case kBlackPenId:
            return 0x000000;
        case kWhitePenId:
            return 0xFFFFFF;
        case kNullPenId:
            return std::nullopt;
    }
    auto it = pens.find(handle.id);
    if (it == pens.end()) return std::nullopt;
    return it->second;
}

std::optional<Colour> SurfaceObjects::BrushColour(BrushHandle handle) const {
    switch (handle.id) {
        case kWhiteBrushId:
            return 0xFFFFFF;
        case kBlackBrushId:
            return 0x000000;
        case kNullBrushId:
            return std::nullopt;
    }
    auto it = brushes.find(handle.id);
    if (it == brushes.end()) return std::nullopt;
    return it->second;
}

BrushHandle StockBrushHandle(StockBrush which) {
    switch (which) {
        case StockBrush::White:
            return BrushHandle{kWhiteBrushId};
        case StockBrush::Black:
            return BrushHandle{kBlackBrushId};
        case StockBrush::Null:
            return BrushHandle{kNullBrushId};
    }
    return BrushHandle{};
}

PenHandle StockPenHandle(StockPen which) {
    switch (which) {
        case StockPen::Black:
            return PenHandle{kBlackPenId};
        case StockPen::White:
            return PenHandle{kWhitePenId};
        case StockPen::Null:
            return PenHandle{kNullPenId};
    }
    return PenHandle{};
}

Colour ObjectTableSurface::SetTextColor(Colour colour) {
    // Only the low 24 bits are kept; the previous colour is returned.
    return std::exchange(objects_.textColour, colour & 0xFFFFFF);
}

Colour ObjectTableSurface::SetBkColor(Colour colour) {
    return std::exchange(objects_.bkColour, colour & 0xFFFFFF);
}

BkMode ObjectTableSurface::SetBkMode(BkMode mode) {
    return std::exchange(objects_.bkMode, mode);
}
