#pragma once
// The decompressed text of a chunk: paragraph records for articles, index entries for the index.

#include <cstdint>
#include <span>
#include <vector>

#include "book_source.h"
#include "bytes.h"
#include "hebrew_encoder.h"

constexpr std::uint8_t kRightToLeft = 0x10;  // style bit: the record is stored in display order

// A record's lines as clusters in reading order, joined with one space; only the first line keeps
// its leading spaces. lineStarts (when given) receives the index of each line's first cluster.
std::vector<CodeCluster> EncodeLines(const std::vector<TextLine>& lines, Diagnostics& diagnostics,
                                     std::vector<std::size_t>* lineStarts = nullptr);

// The spaces a right-to-left record opens with: they stay its first stored codes, ahead of the
// display order of the rest.
std::size_t LeadingSpaces(const std::vector<CodeCluster>& clusters);

// style, indent, codes, NUL.
void AppendRecord(Bytes& text, std::uint8_t style, std::uint8_t indent,
                  std::span<const std::uint8_t> codes);
// style, length, NUL: a rule never holds codes, so a rule of length 0 is exactly three bytes.
void AppendRuleRecord(Bytes& text, std::uint8_t style, std::uint8_t length);
// After the last record's NUL, three more, so that a reader walking records stops in the text.
void EndArticleText(Bytes& text);

// id (little-endian), flags, level, title codes, NUL.
void AppendIndexEntry(Bytes& text, std::uint16_t id, std::uint8_t flags, std::uint8_t level,
                      std::span<const std::uint8_t> title);
// Five zero bytes: an entry with id 0, flags 0, level 0 and an empty title.
void EndIndexText(Bytes& text);

// Encodes a chunk's records or entries into its text. Errors are reported; the text is then
// not to be used.
Bytes BuildChunkText(const ChunkSource& chunk, Diagnostics& diagnostics);
