#pragma once
// Index lists on the fixed-metrics surface: every letter code ('a' to 'y') is 8 pixels wide, a
// space 4, and a line of the default font 16 pixels high.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/index_list.h"
#include "index/index_paint.h"
#include "textpane/test_surface.h"

struct Record {
    std::uint16_t id;
    std::uint8_t flags;
    std::uint8_t level;
    std::string title;  // in reading order; stored reversed, as the book stores titles
};

// Lessons 1, 3, ... as level-1 entries titled "pa", "pb", ... (16 pixels wide).
inline std::vector<Record> BookEntries(int count) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i)
        records.push_back({static_cast<std::uint16_t>(0x4000 + 2 * i + 1), 0x81, 1,
                           std::string("p") + static_cast<char>('a' + i)});
    return records;
}

// The records as a buffer, with the terminator.
inline IndexRecords MakeRecords(const std::vector<Record>& records) {
    std::vector<std::uint8_t> bytes;
    IndexRecords out;
    for (const Record& r : records) {
        bytes.push_back(static_cast<std::uint8_t>(r.id & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(r.id >> 8));
        bytes.push_back(r.flags);
        bytes.push_back(r.level);
        bytes.insert(bytes.end(), r.title.rbegin(), r.title.rend());
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), kRecordTerminator, 0);
    out.bytes = TryAllocateArray<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), out.bytes.get());
    out.size = bytes.size();
    return out;
}

class IndexListTest : public ::testing::Test {
  protected:
    static constexpr std::int32_t kLine = 16;

    // A list of width x height at the origin laid out from the records.
    IndexList& Lay(const std::vector<Record>& records, std::int32_t width = 200,
                   std::int32_t height = 100) {
        const Rect rect{0, 0, width, height};
        list = CreateIndexList(&surface, &display, &rect, PaneSettings{}, kIndexStartLines);
        list->boxes = {&plus, &minus, &page};
        EXPECT_EQ(LayoutIndexList(list.get(), MakeRecords(records), false), kIndexLaidOut);
        return *list;
    }

    // The text of line i in reading order.
    std::string Text(std::uint16_t i) const {
        const IndexLine& line = list->lines[i];
        const std::uint8_t* at = list->data.bytes.get() + line.offset;
        const std::string stored(at, at + line.length);
        return std::string(stored.rbegin(), stored.rend());
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (std::uint16_t i = 0; i < list->lineCount; ++i) texts.push_back(Text(i));
        return texts;
    }
    bool Shown(std::uint16_t i) const { return (list->lines[i].flags & kFlagShown) != 0; }
    bool Expanded(std::uint16_t i) const { return (list->lines[i].flags & kFlagExpanded) != 0; }
    std::vector<bool> ShownLines() const {
        std::vector<bool> shown;
        for (std::uint16_t i = 0; i < list->lineCount; ++i) shown.push_back(Shown(i));
        return shown;
    }

    TestSurface surface;
    DisplayContext display;
    // Box pictures told apart by their widths.
    Bitmap plus{9, 9, std::vector<Colour>(81)};
    Bitmap minus{10, 9, std::vector<Colour>(90)};
    Bitmap page{11, 9, std::vector<Colour>(99)};
    IndexListHandle list;
};
