#pragma once
// Shared set-up for the pane tests: a pane on the fixed-metrics test surface and a small builder
// for text buffers. Codes are written as characters: 'a' to '{' are the Hebrew letter codes 97 to
// 123 (8 pixels wide on the test surface under layout 1488, 'z' the shin 12), space is 4 and the
// hyphen 6 pixels wide; the default font is 16 pixels high with tmMaxCharWidth 12.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/pane.h"
#include "textpane/scroll.h"
#include "textpane/test_surface.h"

constexpr std::int32_t kRowHeight = 16;       // tmHeight of the default 13-pixel font
constexpr std::int32_t kLargeRowHeight = 25;  // tmHeight of the 20-pixel large font
constexpr std::int32_t kLetter = 8;
constexpr std::int32_t kSpace = 4;
constexpr std::int32_t kMaxCharWidth = 12;

constexpr std::uint8_t kPara = 0xB1;  // right-to-left, right-aligned, gap
constexpr std::uint8_t kParaNoGap = 0x31;
constexpr std::uint8_t kTitle = 0xDC;        // large, bold, right-to-left, centred, gap
constexpr std::uint8_t kCentred = 0x59;      // bold, right-to-left, centred
constexpr std::uint8_t kLeftToRight = 0x81;  // left-to-right, left-aligned, gap

// One record, its codes in reading order; right-to-left records are stored reversed, as the book
// compiler stores them.
struct Record {
    std::uint8_t style;
    std::uint8_t indent;
    std::string codes;
};

struct TextBuffer {
    Owned<std::uint8_t> bytes;
    std::size_t length = 0;
};

inline std::vector<std::uint8_t> StoredBytes(const std::vector<Record>& records) {
    std::vector<std::uint8_t> out;
    for (const Record& r : records) {
        out.push_back(r.style);
        out.push_back(r.indent);
        std::string codes = r.codes;
        if (r.style & kStyleRightToLeft) std::reverse(codes.begin(), codes.end());
        out.insert(out.end(), codes.begin(), codes.end());
        out.push_back(0);
    }
    out.push_back(0);
    return out;
}

// A buffer of exactly these bytes, allocated to their length so that reading past them is an
// error under AddressSanitizer.
inline TextBuffer BufferOf(const std::vector<std::uint8_t>& bytes) {
    TextBuffer buffer;
    buffer.bytes = TryAllocateArray<std::uint8_t>(bytes.size());
    std::memcpy(buffer.bytes.get(), bytes.data(), bytes.size());
    buffer.length = bytes.size();
    return buffer;
}

inline TextBuffer MakeText(const std::vector<Record>& records) {
    return BufferOf(StoredBytes(records));
}

class PaneTest : public ::testing::Test {
  protected:
    void MakePane(std::int32_t width, std::int32_t height, std::int32_t layout = 1488,
                  std::int32_t left = 0, std::int32_t top = 0) {
        display.options = DisplayOptions{layout, false};
        const Rect rect{left, top, left + width, top + height};
        pane = CreatePane(&surface, &display, &rect, PaneSettings{}, 100);
        ASSERT_TRUE(pane);
    }

    int Layout(const std::vector<Record>& records) {
        TextBuffer text = MakeText(records);
        return LayoutPane(pane.get(), std::move(text.bytes), text.length);
    }

    const LineEntry& Line(int i) const { return pane->lines[i]; }

    std::vector<LineEntry> Lines() const {
        return std::vector<LineEntry>(pane->lines.get(), pane->lines.get() + pane->lineCount);
    }

    TestSurface surface;
    DisplayContext display;
    PaneHandle pane;
};
