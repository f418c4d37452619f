/*
 * A DrawSurface that draws nothing and gives fixed, predictable measurements. Each character gets
 * an advance by its class, and metrics follow the selected font's height. When recordCalls is set,
 * every call is appended to calls, together with the colours, font, pen and brush in force at that
 * moment, for CallsOf and CountOf to inspect. The failFonts, failPens and failBrushes flags make
 * creation hand back empty handles. Created fonts go in fonts_, numbered from the same nextId as
 * pens and brushes.
 */
#include "textpane/test_surface.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Used whenever the selected font has height 0 or is the default font.
constexpr std::int32_t kDefaultPixelHeight = 13;  // 10 points at 96 dots per inch
constexpr std::int32_t kMaxCharWidth = 12;

// Control units, the points of layout 128 and the Hebrew marks from U+0591 to U+05C7 take no
// width, except four punctuation characters in that range.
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

// ASCII 33–64 (punctuation, digits, '@'), 91–96 and 123–126.
bool IsAsciiPunctuationOrDigit(char16_t u) {
    return (u >= 33 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}

// A negative count means the text is NUL-terminated and is measured here.
std::int32_t LengthOf(const char16_t* text, std::int32_t count) {
    if (count >= 0) return count;
    std::int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

}  // namespace

TestSurface::TestSurface() = default;

// The checks run in order, so a unit that is both zero-width and wide gets 0. For example, U+05E9
// followed by a comma measures 12 + 6 = 18.
std::int32_t TestSurface::AdvanceOf(char16_t unit) {
    if (IsZeroWidth(unit)) return 0;
    if (unit == u' ') return 4;
    if (IsWide(unit)) return 12;
    if (IsAsciiPunctuationOrDigit(unit)) return 6;
    return 8;
}

// When scaled, the advance is multiplied by the ascent over 13, truncating. For example, height
// -26 gives ascent 26, and 8 becomes 16.
std::int32_t TestSurface::Advance(char16_t unit) const {
    const std::int32_t advance = AdvanceOf(unit);
    if (!advancesFollowHeight) return advance;
    const std::int32_t h = MetricsForHeight(SelectedHeight()).tmAscent;
    return advance * h / kDefaultPixelHeight;
}

// A negative height counts by its magnitude. For h 13 the values are 16, 13, 3, 12.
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

// With recording off, only op is set and no state is read.
DrawCall TestSurface::Record(DrawOp op) {
    DrawCall call;
    call.op = op;
    if (!recordCalls) return call;
    call.textColour = objects_.textColour;
    call.bkColour = objects_.bkColour;
    call.bkMode = objects_.bkMode;
    call.font = objects_.font;
    call.penColour = objects_.PenColour(objects_.pen);
    call.brushColour = objects_.BrushColour(objects_.brush);
    return call;
}

void TestSurface::Keep(DrawCall&& call) {
    if (recordCalls) calls.push_back(std::move(call));
}

// The default font has no entry in fonts_, so it reports 0 and its metrics fall back to 13 pixels.
std::int32_t TestSurface::SelectedHeight() const {
    auto it = fonts_.find(objects_.font.id);
    return it == fonts_.end() ? 0 : it->second.height;
}

FontHandle TestSurface::CreateFontIndirect(const FontRequest& request) {
    DrawCall call = Record(DrawOp::CreateFont);
    call.height = request.height;
    FontHandle font;
    // With failFonts set, nothing is stored and the default handle is returned, but the call is
    // still recorded with its requested height.
    if (!failFonts) {
        font.id = objects_.nextId++;
        fonts_[font.id] = request;
        const char16_t* face = request.faceName;
        // The face name is copied up to its first NUL, or at most kFaceNameUnits units.
        call.text.assign(face, std::find(face, face + kFaceNameUnits, u'\0'));
    }
    call.handle = font.id;
    Keep(std::move(call));
    return font;
}

PenHandle TestSurface::CreatePen(Colour colour) {
    DrawCall call = Record(DrawOp::CreatePen);
    call.colour = colour;
    PenHandle pen;
    if (!failPens) pen = objects_.AddPen(colour);
    call.handle = pen.id;
    Keep(std::move(call));
    return pen;
}

BrushHandle TestSurface::CreateSolidBrush(Colour colour) {
    DrawCall call = Record(DrawOp::CreateBrush);
    call.colour = colour;
    BrushHandle brush;
    if (!failBrushes) brush = objects_.AddBrush(colour);
    call.handle = brush.id;
    Keep(std::move(call));
    return brush;
}

BrushHandle TestSurface::GetStockObject(StockBrush which) {
    return StockBrushHandle(which);
}

PenHandle TestSurface::GetStockObject(StockPen which) {
    return StockPenHandle(which);
}

// Recorded even for unknown ids. The result is true only when a created font was removed, so the
// default font never is.
bool TestSurface::DeleteObject(FontHandle font) {
    DrawCall call = Record(DrawOp::DeleteObject);
    call.handle = font.id;
    Keep(std::move(call));
    return fonts_.erase(font.id) == 1;
}

bool TestSurface::DeleteObject(PenHandle pen) {
    DrawCall call = Record(DrawOp::DeleteObject);
    call.handle = pen.id;
    Keep(std::move(call));
    return objects_.DeletePen(pen);
}

bool TestSurface::DeleteObject(BrushHandle brush) {
    DrawCall call = Record(DrawOp::DeleteObject);
    call.handle = brush.id;
    Keep(std::move(call));
    return objects_.DeleteBrush(brush);
}

FontHandle TestSurface::SelectObject(FontHandle font) {
    DrawCall call = Record(DrawOp::SelectFont);
    call.handle = font.id;
    Keep(std::move(call));
    // The call is recorded before the check. Only the default font and fonts in fonts_ are
    // selected; any other handle returns empty and changes nothing.
    if (font.id != SurfaceObjects::kDefaultFontId && !fonts_.contains(font.id)) return FontHandle{};
    return std::exchange(objects_.font, font);
}

PenHandle TestSurface::SelectObject(PenHandle pen) {
    DrawCall call = Record(DrawOp::SelectPen);
    call.handle = pen.id;
    Keep(std::move(call));
    return objects_.SelectPen(pen);
}

BrushHandle TestSurface::SelectObject(BrushHandle brush) {
    DrawCall call = Record(DrawOp::SelectBrush);
    call.handle = brush.id;
    Keep(std::move(call));
    return objects_.SelectBrush(brush);
}

TextMetrics TestSurface::GetTextMetrics() {
    Keep(Record(DrawOp::GetTextMetrics));
    return MetricsForHeight(SelectedHeight());
}

// Measures the whole string even past maxExtent. fit counts the leading units whose running width
// stays within the limit. For example, "ab," with limit 16 gives running widths 8, 16 and 22, so
// fit 2 and width 22.
TextExtent TestSurface::GetTextExtentExPoint(const char16_t* text, std::int32_t count,
                                             std::int32_t maxExtent) {
    const std::int32_t n = LengthOf(text, count);
    TextExtent extent{0, 0, MetricsForHeight(SelectedHeight()).tmHeight};
    for (std::int32_t i = 0; i < n; ++i) {
        extent.width += Advance(text[i]);
        if (extent.width <= maxExtent) extent.fit = i + 1;
    }
    DrawCall call = Record(DrawOp::GetTextExtent);
    if (recordCalls) call.text.assign(text, std::size_t(n));
    call.width = extent.width;
    call.height = extent.height;
    Keep(std::move(call));
    return extent;
}

std::int32_t TestSurface::DrawText(const char16_t* text, std::int32_t count, const Rect& rect) {
    const std::int32_t n = LengthOf(text, count);
    DrawCall call = Record(DrawOp::DrawText);
    for (std::int32_t i = 0; i < n; ++i) call.width += Advance(text[i]);
    if (recordCalls) call.text.assign(text, std::size_t(n));
    call.height = MetricsForHeight(SelectedHeight()).tmHeight;
    call.rect = rect;
    call.hasRect = true;
    // Records where the text would sit centred in rect. For example, left 0, right 100 and width
    // 30 give x 35.
    call.x = (rect.left + rect.right - call.width) / 2;
    call.y = (rect.top + rect.bottom - call.height) / 2;
    const std::int32_t height = call.height;
    Keep(std::move(call));
    return height;
}

void TestSurface::ExtTextOut(std::int32_t x, std::int32_t y, bool opaque, const Rect* rect,
                             const char16_t* text, std::int32_t count) {
    // A null text counts as empty, and no text is recorded.
    const std::int32_t n = text ? LengthOf(text, count) : 0;
    DrawCall call = Record(DrawOp::ExtTextOut);
    for (std::int32_t i = 0; i < n; ++i) call.width += Advance(text[i]);
    if (recordCalls && n > 0) call.text.assign(text, std::size_t(n));
    call.height = MetricsForHeight(SelectedHeight()).tmHeight;
    call.x = x;
    call.y = y;
    call.opaque = opaque;
    if (rect) {
        call.rect = *rect;
        call.hasRect = true;
    }
    Keep(std::move(call));
}

Colour TestSurface::SetTextColor(Colour colour) {
    DrawCall call = Record(DrawOp::SetTextColor);
    call.colour = colour;
    Keep(std::move(call));
    return std::exchange(objects_.textColour, colour);
}

Colour TestSurface::SetBkColor(Colour colour) {
    DrawCall call = Record(DrawOp::SetBkColor);
    call.colour = colour;
    Keep(std::move(call));
    return std::exchange(objects_.bkColour, colour);
}

BkMode TestSurface::SetBkMode(BkMode mode) {
    DrawCall call = Record(DrawOp::SetBkMode);
    // The mode is recorded in the colour field as its numeric value.
    call.colour = Colour(mode);
    Keep(std::move(call));
    return std::exchange(objects_.bkMode, mode);
}

void TestSurface::FillRect(const Rect& rect, BrushHandle brush) {
    DrawCall call = Record(DrawOp::FillRect);
    call.rect = rect;
    call.hasRect = true;
    call.handle = brush.id;
    // Looks up the colour of the brush passed in, not the selected one. The null brush or an
    // unknown brush records none, with 0 in colour.
    call.brushColour = objects_.BrushColour(brush);
    call.colour = call.brushColour.value_or(0);
    Keep(std::move(call));
}

void TestSurface::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
    DrawCall call = Record(DrawOp::Rectangle);
    call.rect = Rect{left, top, right, bottom};
    call.hasRect = true;
    Keep(std::move(call));
}

void TestSurface::BitBlt(std::int32_t x, std::int32_t y, const Bitmap& bitmap) {
    DrawCall call = Record(DrawOp::BitBlt);
    call.x = x;
    call.y = y;
    call.width = bitmap.width;
    call.height = bitmap.height;
    Keep(std::move(call));
}

std::int32_t TestSurface::GetDeviceCaps(DeviceCap) {
    // The same value is returned for every capability asked.
    return dpi;
}

void TestSurface::EnumFonts(const std::function<int(const EnumeratedFont&)>& callback) {
    for (const EnumeratedFont& face : installedFonts) {
        // A callback that returns 0 stops the enumeration.
        if (callback(face) == 0) return;
    }
}

void TestSurface::BeginActualText(std::u16string_view text) {
    DrawCall call = Record(DrawOp::BeginActualText);
    // The text is kept even with recording off, though Keep then drops the call.
    call.text = std::u16string(text);
    Keep(std::move(call));
}

void TestSurface::EndActualText() {
    Keep(Record(DrawOp::EndActualText));
}
