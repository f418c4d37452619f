#pragma once
// The book's source as written: chunks of records (articles) or entries (the index), each holding
// its text lines still in UTF-8 with the place they came from. Encoding happens later, line by
// line, so that every character error can name its own line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics.h"

constexpr int kFirstArticleChunk = 1;
constexpr int kLastArticleChunk = 48;

struct TextLine {
    std::string utf8;
    SourcePlace place;
};

// One paragraph record, or a rule when style & 7 == 7.
struct RecordSource {
    std::uint8_t style = 0;
    std::uint8_t indent = 0;
    std::vector<TextLine> lines;  // joined with one space
    SourcePlace place;            // the directive that opened it
    // After @verses: each line is a verse of this chapter, the first one numbered firstVerse.
    int chapter = 0;
    int firstVerse = 0;
};

struct IndexEntrySource {
    std::uint16_t id = 0;
    std::uint8_t flags = 0;
    std::uint8_t level = 0;
    std::vector<TextLine> lines;  // the title
    SourcePlace place;
};

enum class ChunkKind { Article, Index };

struct ChunkSource {
    int number = 0;
    ChunkKind kind = ChunkKind::Article;
    std::vector<RecordSource> records;      // articles
    std::vector<IndexEntrySource> entries;  // the index
    SourcePlace place;                      // its @chunk or @index line
};

struct SourceFile {
    std::string name;  // as errors show it
    std::string text;  // UTF-8
};

// Chunks sorted by number. Duplicate numbers and malformed lines are reported.
std::vector<ChunkSource> ParseBook(const std::vector<SourceFile>& files, Diagnostics& diagnostics);

// Every *.txt file of the folder, sorted by name.
std::vector<SourceFile> ReadSourceFolder(const std::filesystem::path& dir,
                                         Diagnostics& diagnostics);

inline bool IsRuleStyle(std::uint8_t style) {
    return (style & 7) == 7;
}
