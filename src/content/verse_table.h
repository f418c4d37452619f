#pragma once
// Where each verse of the book's main texts begins. The book compiler writes the table beside the
// stored chunks, in chapter and verse order, from the source it compiles: the chunks themselves
// hold no verse numbers.

#include <cstddef>
#include <cstdint>

struct VersePlace {
    std::uint8_t chapter;
    std::uint8_t verse;
    std::uint8_t chunk;    // the main text that holds it
    std::uint16_t first;   // offset of the verse's first code in reading order (its highest)
    std::uint16_t lowest;  // offset of its lowest code: the verse stands in lowest..first
};

struct VerseTable {
    const VersePlace* entries;
    std::size_t count;
};

// Defined by the generated chunk library that the program links; empty for a book without verses.
extern const VerseTable kProgramVerses;

// The place of chapter:verse, or none when the table does not hold it.
const VersePlace* FindVerse(const VerseTable& table, int chapter, int verse);

// The highest chapter the table holds (0 for an empty table), and the last verse of a chapter (0
// for a chapter it does not hold).
int LastChapter(const VerseTable& table);
int LastVerse(const VerseTable& table, int chapter);
