#pragma once
// The verse table of a compiled main text: where in the chunk's stored text each verse of its
// @verses records begins and ends. Every place is checked against the stored text: the verse's
// codes stand in one run whose highest code is the verse's first letter, and the run holds the
// verse's own line in display order. A column record's first word must be its verse's number.

#include <vector>

#include "book_source.h"
#include "bytes.h"
#include "content/verse_table.h"

std::vector<VersePlace> FindVersePlaces(const ChunkSource& chunk, const Bytes& text,
                                        Diagnostics& diagnostics);

// Sorts the places of all chunks by chapter and verse and reports a verse given twice.
void SortVersePlaces(std::vector<VersePlace>& places, Diagnostics& diagnostics);
