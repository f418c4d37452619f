/*
 * Turns three nine-by-nine character pictures into bitmaps of two colours, which LoadIndexBitmaps
 * stores in AppState at start-up. RecolouredBox then repaints a copy of one of them in the colours
 * the list is drawn with.
 */
#include "index/index_boxes.h"

#include <new>

#include "index/index_list.h"

namespace {

// These are the only two colours IndexBoxBitmap writes, so RecolouredBox can sort pixels by
// comparing with kInk alone.
constexpr Colour kInk = 0x000000;
constexpr Colour kPaper = 0xFFFFFF;

// '#' is ink, anything else paper; nine rows of nine.
constexpr const char* kPictures[3][kBoxSize] = {
    {
        "#########",
        "#.......#",
        "#...#...#",
        "#...#...#",
        "#.#####.#",
        "#...#...#",
        "#...#...#",
        "#.......#",
        "#########",
    },
    {
        "#########",
        "#.......#",
        "#.......#",
        "#.......#",
        "#.#####.#",
        "#.......#",
        "#.......#",
        "#.......#",
        "#########",
    },
    {
        ".#####...",
        ".#...##..",
        ".#...#.#.",
        ".#.#.####",
        ".#......#",
        ".#.####.#",
        ".#......#",
        ".#.####.#",
        ".########",
    },
};

}  // namespace

// which must be 0, 1 or 2, since it indexes kPictures directly. Pixels run row by row from the
// top, left to right, so pixel (x, y) is at y * kBoxSize + x.
Bitmap IndexBoxBitmap(int which) {
    Bitmap bitmap;
    bitmap.width = kBoxSize;
    bitmap.height = kBoxSize;
    bitmap.pixels.reserve(kBoxSize * kBoxSize);
    for (const char* row : kPictures[which])
        for (int x = 0; x < kBoxSize; ++x) bitmap.pixels.push_back(row[x] == '#' ? kInk : kPaper);
    return bitmap;
}

Bitmap RecolouredBox(const Bitmap& box, Colour ink, Colour paper) {
    Bitmap recoloured = box;
    // Every pixel that is not kInk becomes paper.
    for (Colour& pixel : recoloured.pixels) pixel = pixel == kInk ? ink : paper;
    return recoloured;
}

bool LoadIndexBitmaps(AppState& app) {
    try {
        // A failure part way also drops the pictures already made, so the set is either complete
        // or empty.
        for (int i = 0; i < 3; ++i)
            app.IndexBitmaps[i] = std::make_unique<Bitmap>(IndexBoxBitmap(i));
    } catch (const std::bad_alloc&) {
        // Boxes are drawn only where their picture exists; the index works without them.
        for (auto& bitmap : app.IndexBitmaps) bitmap.reset();
    }
    return true;
}
