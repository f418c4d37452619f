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

// A surface whose pens, brushes, colours and background mode are only entries of its
// SurfaceObjects: the calls that read or change nothing else, written once for every such surface.
class ObjectTableSurface : public DrawSurface {
  public:
    PenHandle CreatePen(Colour colour) override { return objects_.AddPen(colour); }
    BrushHandle CreateSolidBrush(Colour colour) override { return objects_.AddBrush(colour); }
    BrushHandle GetStockObject(StockBrush which) override { return StockBrushHandle(which); }
    PenHandle GetStockObject(StockPen which) override { return StockPenHandle(which); }
    using DrawSurface::DeleteObject;
    bool DeleteObject(PenHandle pen) override { return objects_.DeletePen(pen); }
    bool DeleteObject(BrushHandle brush) override { return objects_.DeleteBrush(brush); }
    using DrawSurface::SelectObject;
    PenHandle SelectObject(PenHandle pen) override { return objects_.SelectPen(pen); }
    BrushHandle SelectObject(BrushHandle brush) override { return objects_.SelectBrush(brush); }
    Colour SetTextColor(Colour colour) override;
    Colour GetTextColor() override { return objects_.textColour; }
    Colour SetBkColor(Colour colour) override;
    Colour GetBkColor() override { return objects_.bkColour; }
    BkMode SetBkMode(BkMode mode) override;
    BkMode GetBkMode() override { return objects_.bkMode; }

  protected:
    SurfaceObjects objects_;
};
