#pragma once
// The bookkeeping every drawing surface shares: the pens and brushes it created, the stock
// objects, what is selected, and the text colours and background mode. Surfaces differ only in
// their fonts and in how they measure and draw.

#include <cstdint>
#include <map>
#include <optional>

#include "textpane/draw_surface.h"

struct SurfaceObjects {
    // Stock objects hold ids below kFirstCreatedId; created objects count up from it.
    static constexpr std::uint32_t kDefaultFontId = 1;
    static constexpr std::uint32_t kFirstCreatedId = 16;

    std::uint32_t nextId = kFirstCreatedId;
    std::map<std::uint32_t, Colour> pens;
    std::map<std::uint32_t, Colour> brushes;

    FontHandle font{kDefaultFontId};
    PenHandle pen;
    BrushHandle brush;
    Colour textColour = 0x000000;
    Colour bkColour = 0xFFFFFF;
    BkMode bkMode = BkMode::Opaque;

    SurfaceObjects();

    PenHandle AddPen(Colour colour);
    BrushHandle AddBrush(Colour colour);
    // Stock objects are never deleted.
    bool DeletePen(PenHandle handle) { return pens.erase(handle.id) == 1; }
    bool DeleteBrush(BrushHandle handle) { return brushes.erase(handle.id) == 1; }
    // The previous selection, or none (and nothing changes) for a handle the surface never gave.
    PenHandle SelectPen(PenHandle handle);
    BrushHandle SelectBrush(BrushHandle handle);
    // None for the null pen or brush and for unknown handles.
    std::optional<Colour> PenColour(PenHandle handle) const;
    std::optional<Colour> BrushColour(BrushHandle handle) const;
};

BrushHandle StockBrushHandle(StockBrush which);
PenHandle StockPenHandle(StockPen which);
