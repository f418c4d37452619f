/*
 * Stores enumerated faces in fixed blocks, so a written record never moves. Record i lives in
 * block i / kFaceBlockRecords at slot i % kFaceBlockRecords. AddFontFace allocates a new block
 * only when count fills every block, and FreeFaceList drops them all.
 */
#include "fontchooser/face_list.h"

#include <cstring>
#include <string>

int AddFontFace(FaceList& list, const EnumeratedFont& font) {
    // Example: with count 25 and one block, the blocks are full. A second block is added, and
    // record 25 goes to block 1, slot 0.
    if (list.count == list.blocks.size() * kFaceBlockRecords) {
        Owned<FontFace> block = TryAllocateArray<FontFace>(kFaceBlockRecords);
        if (!block) return 0;
        std::memset(block.get(), 0, kFaceBlockRecords * sizeof(FontFace));
        list.blocks.push_back(std::move(block));
    }
    FontFace& face = list.blocks[list.count / kFaceBlockRecords][list.count % kFaceBlockRecords];
    ++list.count;
    std::size_t n = 0;
    // Copies at most kFaceNameUnits - 1 units, so the terminator always fits; a longer name is
    // cut.
    while (n + 1 < kFaceNameUnits && font.faceName[n] != 0) {
        face.faceName[n] = font.faceName[n];
        ++n;
    }
    face.faceName[n] = 0;
    face.charSet = font.charSet;
    return 1;
}

void FreeFaceList(FaceList& list) {
    list.blocks.clear();
    list.count = 0;
}

const FontFace& FaceAt(const FaceList& list, std::size_t i) {
    return list.blocks[i / kFaceBlockRecords][i % kFaceBlockRecords];
}

// Linear and case-sensitive. Among duplicate names, the one enumerated first is returned.
const FontFace* FindFontFace(const FaceList& list, const char16_t* name) {
    const std::u16string_view wanted(name);
    for (std::size_t i = 0; i < list.count; ++i) {
        const FontFace& face = FaceAt(list, i);
        if (std::u16string_view(face.faceName) == wanted) return &face;
    }
    return nullptr;
}
