#pragma once
// The faces the platform's font enumeration reports, kept in the order it reports them. Records
// come in zeroed blocks of 25; a block that cannot be allocated ends the enumeration, and the
// faces found so far stay.

#include <cstdint>
#include <vector>

#include "core/memory.h"
#include "textpane/draw_surface.h"

struct FontFace {
    char16_t faceName[kFaceNameUnits];  // NUL-terminated
    std::uint8_t charSet;               // kHebrewCharset for a face with Hebrew letters
};

inline constexpr std::size_t kFaceBlockRecords = 25;

struct FaceList {
    std::vector<Owned<FontFace>> blocks;  // each kFaceBlockRecords records
    std::size_t count = 0;                // records in use, in enumeration order
};

// The enumeration's callback: appends the face. Returns 1 to go on, 0 when no block could be
// allocated, which stops the enumeration.
int AddFontFace(FaceList& list, const EnumeratedFont& font);

// Frees every block and empties the list.
void FreeFaceList(FaceList& list);

// Record i (below list.count) in enumeration order.
const FontFace& FaceAt(const FaceList& list, std::size_t i);

// The first record whose name equals name exactly, or none.
const FontFace* FindFontFace(const FaceList& list, const char16_t* name);
