#include "textpane/test_surface.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::uint32_t kDefaultFontId = 1;
constexpr std::uint32_t kWhiteBrushId = 1;
constexpr std::uint32_t kBlackBrushId = 2;
constexpr std::uint32_t kNullBrushId = 3;
constexpr std::uint32_t kBlackPenId = 1;
constexpr std::uint32_t kWhitePenId = 2;
constexpr std::uint32_t kNullPenId = 3;
constexpr std::int32_t kDefaultPixelHeight = 13;  // 10 points at 96 dots per inch
constexpr std::int32_t kMaxCharWidth = 12;

bool IsZeroWidth(char16_t u) {
    if (u < 32) return true;
    if (u >= 192 && u <= 203) return true;  // the points of layout 128
    if (u >= 0x0591 && u <= 0x05C7) {
        return u != 0x05BE && u != 0x05C0 && u != 0x05C3 && u != 0x05C6;
    }
    return false;
}

bool IsWide(char16_t u) {
    switch (u) {
        case 0x05E9:
        case 0xFB49:
        case 153:
        case 179:
        case 249:
        case u'M':
        case u'W':
        case u'm':
        case u'w':
            return true;
        default:
            return (u >= 0xFB2A && u <= 0xFB2D) || (u >= 182 && u <= 185);
    }
}

bool IsAsciiPunctuationOrDigit(char16_t u) {
    return (u >= 33 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}

std::int32_t LengthOf(const char16_t* text, std::int32_t count) {
    if (count >= 0) return count;
    std::int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

}  // namespace

TestSurface::TestSurface() : font_{kDefaultFontId}, pen_{kBlackPenId}, brush_{kWhiteBrushId} {}

std::int32_t TestSurface::AdvanceOf(char16_t unit) {
    if (IsZeroWidth(unit)) return 0;
    if (unit == u' ') return 4;
    if (IsWide(unit)) return 12;
    if (IsAsciiPunctuationOrDigit(unit)) return 6;
    return 8;
}

TextMetrics TestSurface::MetricsForHeight(std::int32_t height) {
    std::int32_t h = height < 0 ? -height : height;
    if (h == 0) h = kDefaultPixelHeight;
    return TextMetrics{h + h / 4, h, h / 4, kMaxCharWidth, kDefaultCharset};
}

std::optional<FontRequest> TestSurface::FontOf(FontHandle font) const {
    auto it = fonts_.find(font.id);
    if (it == fonts_.end()) return std::nullopt;
    return it->second;
}

std::vector<DrawCall> TestSurface::CallsOf(DrawOp op) const {
    std::vector<DrawCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [op](const DrawCall& c) { return c.op == op; });
    return out;
}

std::size_t TestSurface::CountOf(DrawOp op) const {
    return std::size_t(
        std::count_if(calls.begin(), calls.end(), [op](const DrawCall& c) { return c.op == op; }));
}

DrawCall TestSurface::Record(DrawOp op) {
    DrawCall call;
    call.op = op;
    call.textColour = textColour_;
    call.bkColour = bkColour_;
    call.bkMode = bkMode_;
    call.font = font_;
    call.penColour = PenColour(pen_);
    call.brushColour = BrushColour(brush_);
    return call;
}

std::int32_t TestSurface::SelectedHeight() const {
    auto it = fonts_.find(font_.id);
    return it == fonts_.end() ? 0 : it->second.height;
}

std::optional<Colour> TestSurface::BrushColour(BrushHandle brush) const {
    switch (brush.id) {
        case kWhiteBrushId:
            return 0xFFFFFF;
        case kBlackBrushId:
            return 0x000000;
        case kNullBrushId:
            return std::nullopt;
    }
    auto it = brushes_.find(brush.id);
    if (it == brushes_.end()) return std::nullopt;
    return it->second;
}

std::optional<Colour> TestSurface::PenColour(PenHandle pen) const {
    switch (pen.id) {
        case kBlackPenId:
            return 0x000000;
        case kWhitePenId:
            return 0xFFFFFF;
        case kNullPenId:
            return std::nullopt;
    }
    auto it = pens_.find(pen.id);
    if (it == pens_.end()) return std::nullopt;
    return it->second;
}

FontHandle TestSurface::CreateFontIndirect(const FontRequest& request) {
    DrawCall call = Record(DrawOp::CreateFont);
    call.height = request.height;
    FontHandle font;
    if (!failFonts) {
        font.id = nextId_++;
        fonts_[font.id] = request;
        const char16_t* face = request.faceName;
        call.text.assign(face, std::find(face, face + kFaceNameUnits, u'\0'));
    }
    call.handle = font.id;
    calls.push_back(call);
    return font;
}

PenHandle TestSurface::CreatePen(Colour colour) {
    DrawCall call = Record(DrawOp::CreatePen);
    call.colour = colour;
    PenHandle pen;
    if (!failPens) {
        pen.id = nextId_++;
        pens_[pen.id] = colour;
    }
    call.handle = pen.id;
    calls.push_back(call);
    return pen;
}

BrushHandle TestSurface::CreateSolidBrush(Colour colour) {
    DrawCall call = Record(DrawOp::CreateBrush);
    call.colour = colour;
    BrushHandle brush;
    if (!failBrushes) {
        brush.id = nextId_++;
        brushes_[brush.id] = colour;
    }
    call.handle = brush.id;
    calls.push_back(call);
    return brush;
}

BrushHandle TestSurface::GetStockObject(StockBrush which) {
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

PenHandle TestSurface::GetStockObject(StockPen which) {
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

namespace {
template <class Handle, class Table>
bool EraseCreated(Handle handle, Table& table, std::vector<DrawCall>& calls, DrawCall call) {
    call.handle = handle.id;
    calls.push_back(call);
    return table.erase(handle.id) == 1;
}
}  // namespace

bool TestSurface::DeleteObject(FontHandle font) {
    return EraseCreated(font, fonts_, calls, Record(DrawOp::DeleteObject));
}

bool TestSurface::DeleteObject(PenHandle pen) {
    return EraseCreated(pen, pens_, calls, Record(DrawOp::DeleteObject));
}

bool TestSurface::DeleteObject(BrushHandle brush) {
    return EraseCreated(brush, brushes_, calls, Record(DrawOp::DeleteObject));
}

FontHandle TestSurface::SelectObject(FontHandle font) {
    DrawCall call = Record(DrawOp::SelectFont);
    call.handle = font.id;
    calls.push_back(call);
    if (font.id != kDefaultFontId && !fonts_.contains(font.id)) return FontHandle{};
    return std::exchange(font_, font);
}

PenHandle TestSurface::SelectObject(PenHandle pen) {
    DrawCall call = Record(DrawOp::SelectPen);
    call.handle = pen.id;
    calls.push_back(call);
    const bool stock = pen.id >= kBlackPenId && pen.id <= kNullPenId;
    if (!stock && !pens_.contains(pen.id)) return PenHandle{};
    return std::exchange(pen_, pen);
}

BrushHandle TestSurface::SelectObject(BrushHandle brush) {
    DrawCall call = Record(DrawOp::SelectBrush);
    call.handle = brush.id;
    calls.push_back(call);
    const bool stock = brush.id >= kWhiteBrushId && brush.id <= kNullBrushId;
    if (!stock && !brushes_.contains(brush.id)) return BrushHandle{};
    return std::exchange(brush_, brush);
}

TextMetrics TestSurface::GetTextMetrics() {
    calls.push_back(Record(DrawOp::GetTextMetrics));
    return MetricsForHeight(SelectedHeight());
}

TextExtent TestSurface::GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                             std::int32_t maxExtent) {
    const std::int32_t n = LengthOf(text, count);
    TextExtent extent{0, 0, MetricsForHeight(SelectedHeight()).tmHeight};
    for (std::int32_t i = 0; i < n; ++i) {
        extent.width += AdvanceOf(text[i]);
        if (extent.width <= maxExtent) extent.fit = i + 1;
    }
    DrawCall call = Record(DrawOp::GetTextExtent);
    call.text.assign(text, std::size_t(n));
    call.width = extent.width;
    call.height = extent.height;
    calls.push_back(call);
    return extent;
}

std::int32_t TestSurface::DrawText(const char16_t* text, std::int32_t count, const Rect& rect) {
    const std::int32_t n = LengthOf(text, count);
    DrawCall call = Record(DrawOp::DrawText);
    call.text.assign(text, std::size_t(n));
    for (char16_t u : call.text) call.width += AdvanceOf(u);
    call.height = MetricsForHeight(SelectedHeight()).tmHeight;
    call.rect = rect;
    call.hasRect = true;
    call.x = (rect.left + rect.right - call.width) / 2;
    call.y = (rect.top + rect.bottom - call.height) / 2;
    calls.push_back(call);
    return call.height;
}

void TestSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                             const char16_t* text, std::int32_t count) {
    const std::int32_t n = text ? LengthOf(text, count) : 0;
    DrawCall call = Record(DrawOp::ExtTextOut);
    if (n > 0) call.text.assign(text, std::size_t(n));
    for (char16_t u : call.text) call.width += AdvanceOf(u);
    call.height = MetricsForHeight(SelectedHeight()).tmHeight;
    call.x = x;
    call.y = y;
    call.opaque = opaque;
    if (rect) {
        call.rect = *rect;
        call.hasRect = true;
    }
    calls.push_back(call);
}

Colour TestSurface::SetTextColor(Colour colour) {
    DrawCall call = Record(DrawOp::SetTextColor);
    call.colour = colour;
    calls.push_back(call);
    return std::exchange(textColour_, colour);
}

Colour TestSurface::SetBkColor(Colour colour) {
    DrawCall call = Record(DrawOp::SetBkColor);
    call.colour = colour;
    calls.push_back(call);
    return std::exchange(bkColour_, colour);
}

BkMode TestSurface::SetBkMode(BkMode mode) {
    DrawCall call = Record(DrawOp::SetBkMode);
    call.colour = Colour(mode);
    calls.push_back(call);
    return std::exchange(bkMode_, mode);
}

void TestSurface::FillRect(const Rect& rect, BrushHandle brush) {
    DrawCall call = Record(DrawOp::FillRect);
    call.rect = rect;
    call.hasRect = true;
    call.handle = brush.id;
    call.brushColour = BrushColour(brush);
    call.colour = call.brushColour.value_or(0);
    calls.push_back(call);
}

void TestSurface::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
    DrawCall call = Record(DrawOp::Rectangle);
    call.rect = Rect{left, top, right, bottom};
    call.hasRect = true;
    calls.push_back(call);
}

void TestSurface::BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) {
    DrawCall call = Record(DrawOp::BitBlt);
    call.x = x;
    call.y = y;
    call.width = bitmap.width;
    call.height = bitmap.height;
    calls.push_back(call);
}

std::int32_t TestSurface::GetDeviceCaps(DeviceCap) {
    return dpi;
}

void TestSurface::EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) {
    for (const EnumeratedFont& face : installedFonts) {
        if (callback(face) == 0) return;
    }
}
