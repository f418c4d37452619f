/*
 * Parses the book's source folder, made of line-based text files, into chunk sources. Each line is
 * blank, a '#' comment, an '@' directive or text; FileParser carries the state between lines: the
 * current chunk, the record or entry that text lines are appended to, and the chapter and next
 * number for verse lines. Directives open chunks, records and index entries, and a blank line or
 * any directive closes the open text. ParseBook merges all files, sorts the chunks by number and
 * reports duplicates and empty chunks; ReadSourceFolder supplies the files in sorted path order.
 */
#include "book_source.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "content/chunk.h"

namespace {

// What a text line is added to: the record or entry the last directive opened, until a blank
// line or another directive closes it.
struct OpenText {
    // Points into the current chunk's record or entry lines; null when no text may be added.
    std::vector<TextLine>* lines = nullptr;
    bool isRule = false;
    bool verses = false;  // each line is a verse
};

struct FileParser {
    const SourceFile& file;
    std::vector<ChunkSource>& chunks;
    Diagnostics& diagnostics;
    ChunkSource* chunk = nullptr;
    OpenText open;
    SourcePlace place;
    int verseChapter = 0;  // after @verses: the chapter of the verses that follow
    // Verse number given to the next text line of a verse record; reset to 1 by @verses and
    // advanced once per text line, so numbering runs on across paragraphs of one chapter.
    int nextVerse = 1;

    void Error(std::string message) { Report(diagnostics, place, std::move(message)); }
};

// Splits on runs of spaces and tabs and drops empty pieces: "chunk  3\t" gives "chunk" and "3",
// and a blank string gives no words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Removing '\r' as well lets files with CRLF line ends parse like LF files.
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A number written in decimal or as 0x.. hex, within [low, high].
bool ParseNumber(FileParser& p, std::string_view word, long low, long high, const char* what,
                 long& value) {
    int base = 10;
    // Only a prefix followed by at least one digit switches to hex: "0x1F" gives 31, while a bare
    // "0x" stays decimal and is reported as not a number.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // Trailing characters are rejected, so "12a" is an error rather than 12.
    if (error != std::errc() || end != word.data() + word.size()) {
        p.Error(std::string(what) + " is not a number: '" + std::string(word) + "'");
        return false;
    }
    if (value < low || value > high) {
        p.Error(std::string(what) + " " + std::to_string(value) + " is outside " +
                std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    return true;
}

bool ExpectArguments(FileParser& p, const std::vector<std::string_view>& words, std::size_t count,
                     const char* usage) {
    // words still holds the directive name, so a directive with count arguments has count + 1
    // words.
    if (words.size() == count + 1) return true;
    p.Error(std::string("expected '") + usage + "'");
    return false;
}

// The new chunk is appended to the file's own vector; the reserve in ParseFile keeps this pointer
// valid while later chunks are added. The verse chapter is cleared so verse numbering never leaks
// from one chunk into the next.
void StartChunk(FileParser& p, int number, ChunkKind kind) {
    p.chunks.push_back({});
    p.chunk = &p.chunks.back();
    p.chunk->number = number;
    p.chunk->kind = kind;
    p.chunk->place = p.place;
    p.verseChapter = 0;
}

bool InChunkOf(FileParser& p, ChunkKind kind, std::string_view directive) {
    // After a failed @chunk or @index, p.chunk is null, so every following record or entry
    // directive is reported until a valid chunk starts.
    if (p.chunk && p.chunk->kind == kind) return true;
    p.Error("@" + std::string(directive) +
            (kind == ChunkKind::Article ? " belongs in an article chunk (after @chunk N)"
                                        : " belongs in the index (after @index)"));
    return false;
}

// Narrowing to eight bits relies on callers having range-checked style and indent to 0..255. Verse
// flags start false; ParseDirective sets them for verse records.
void AddRecord(FileParser& p, long style, long indent) {
    RecordSource record;
    record.style = static_cast<std::uint8_t>(style);
    record.indent = static_cast<std::uint8_t>(indent);
    record.place = p.place;
    p.chunk->records.push_back(std::move(record));
    RecordSource& added = p.chunk->records.back();
    p.open = {&added.lines, IsRuleStyle(added.style)};
}

struct TextStyle {
    std::string_view directive;
    std::uint8_t style;
    std::uint8_t indent;
};
constexpr std::uint8_t kVerseStyle = 0xB1;
// Paragraph and column share the verse style and differ only in indent, so both can carry verses.
constexpr TextStyle kTextStyles[] = {
    {"title", 0xDC, 0},
    {"center", 0x59, 0},
    {"para", 0xB1, 0},
    {"column", 0xB1, 0x40},
};

// Opened text is closed before anything else, so every directive, even a rejected one, ends the
// previous record's text.
void ParseDirective(FileParser& p, std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line.substr(1));
    p.open = {};
    // A lone '@' gives an empty name and falls through to the unknown-directive error.
    const std::string_view name = words.empty() ? std::string_view() : words[0];
    long a = 0, b = 0, c = 0;

    if (name == "chunk") {
        if (ExpectArguments(p, words, 1, "@chunk N") &&
            ParseNumber(p, words[1], kFirstArticleChunk, kLastArticleChunk, "chunk number", a)) {
            StartChunk(p, static_cast<int>(a), ChunkKind::Article);
        } else {
            // Clearing the chunk keeps the lines after a bad @chunk from landing in the previous
            // chunk.
            p.chunk = nullptr;
        }
        return;
    }
    if (name == "index") {
        if (ExpectArguments(p, words, 0, "@index")) {
            StartChunk(p, kIndexChunk, ChunkKind::Index);
        } else {
            p.chunk = nullptr;
        }
        return;
    }
    for (const TextStyle& text : kTextStyles) {
        if (name != text.directive) continue;
        if (InChunkOf(p, ChunkKind::Article, name) &&
            ExpectArguments(p, words, 0, ("@" + std::string(name)).c_str())) {
            AddRecord(p, text.style, text.indent);
            // Paragraphs and columns hold the verses; titles and centred lines stand apart.
            if (p.verseChapter != 0 && text.style == kVerseStyle) {
                RecordSource& record = p.chunk->records.back();
                record.chapter = p.verseChapter;
                record.firstVerse = p.nextVerse;
                p.open.verses = true;
            }
        }
        return;
    }
    if (name == "verses") {
        if (InChunkOf(p, ChunkKind::Article, name) &&
            ExpectArguments(p, words, 1, "@verses CHAPTER") &&
            ParseNumber(p, words[1], 1, 255, "chapter", a)) {
            p.verseChapter = static_cast<int>(a);
            p.nextVerse = 1;
        }
        return;
    }
    if (name == "rule") {
        if (InChunkOf(p, ChunkKind::Article, name) && ExpectArguments(p, words, 1, "@rule N") &&
            ParseNumber(p, words[1], 0, 255, "rule length", a)) {
            // A rule carries its length in the indent slot; IsRuleStyle on the stored style marks
            // the record as taking no text.
            AddRecord(p, 0xC7, a);
        }
        return;
    }
    if (name == "record") {
        if (InChunkOf(p, ChunkKind::Article, name) &&
            ExpectArguments(p, words, 2, "@record STYLE INDENT") &&
            ParseNumber(p, words[1], 1, 255, "style", a) &&
            ParseNumber(p, words[2], 0, 255, "indent", b)) {
            AddRecord(p, a, b);
        }
        return;
    }
    if (name == "entry") {
        if (InChunkOf(p, ChunkKind::Index, name) &&
            ExpectArguments(p, words, 3, "@entry ID FLAGS LEVEL") &&
            ParseNumber(p, words[1], 0, 0xFFFF, "entry id", a) &&
            ParseNumber(p, words[2], 1, 255, "entry flags", b) &&
            ParseNumber(p, words[3], 0, 255, "entry level", c)) {
            IndexEntrySource entry;
            entry.id = static_cast<std::uint16_t>(a);
            entry.flags = static_cast<std::uint8_t>(b);
            entry.level = static_cast<std::uint8_t>(c);
            entry.place = p.place;
            p.chunk->entries.push_back(std::move(entry));
            // Index entries take text lines like records, but never count verses.
            p.open = {&p.chunk->entries.back().lines, false};
        }
        return;
    }
    p.Error("unknown directive '@" + std::string(name) + "'");
}

void ParseTextLine(FileParser& p, std::string_view line) {
    if (!p.open.lines) {
        p.Error("text outside a record: start it with a directive such as @para");
        return;
    }
    if (p.open.isRule) {
        p.Error("a rule record holds no text");
        return;
    }
    // Leading whitespace is kept as part of the text; only the end was trimmed.
    p.open.lines->push_back({std::string(line), p.place});
    if (p.open.verses) ++p.nextVerse;
}

void ParseFile(const SourceFile& file, std::vector<ChunkSource>& chunks, Diagnostics& diagnostics) {
    // The chunks of this file are collected apart so that pointers into them stay valid.
    std::vector<ChunkSource> fileChunks;
    FileParser p{file, fileChunks, diagnostics, nullptr, {}, {}};
    // Every chunk starts with an '@' directive, so the count of '@' bytes is at least the number
    // of chunks; push_back then never reallocates, and p.chunk stays valid. Extra '@' in text only
    // over-reserves.
    fileChunks.reserve(std::count(file.text.begin(), file.text.end(), '@'));

    std::string_view text = file.text;
    // Skips a UTF-8 byte order mark so the first line's '@' or '#' is seen in column 0.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
        // A last line without '\n' runs to the end of the text, since find then returns npos.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = TrimEnd(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Lines are counted from 1, blank and comment lines included, so reported places match an
        // editor's line numbers.
        p.place = {file.name, ++lineNumber, 0};

        // A whitespace-only line counts as blank; this test also keeps line[0] from being read on
        // an empty line.
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            p.open = {};  // a blank line ends the record's text
        } else if (line[0] == '#') {
            continue;
        } else if (line[0] == '@') {
            ParseDirective(p, line);
        } else {
            ParseTextLine(p, line);
        }
    }
    for (ChunkSource& chunk : fileChunks) chunks.push_back(std::move(chunk));
}

}  // namespace

std::vector<ChunkSource> ParseBook(const std::vector<SourceFile>& files, Diagnostics& diagnostics) {
    std::vector<ChunkSource> chunks;
    for (const SourceFile& file : files) ParseFile(file, chunks, diagnostics);

    // The stable sort keeps the read order among equal numbers, so the earlier definition, by file
    // path and then by line, comes first.
    std::stable_sort(chunks.begin(), chunks.end(), [](const ChunkSource& a, const ChunkSource& b) {
        return a.number < b.number;
    });
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const ChunkSource& chunk = chunks[i];
        // Duplicates are adjacent after sorting; with three definitions the second cites the first
        // and the third cites the second.
        if (i > 0 && chunks[i - 1].number == chunk.number) {
            const SourcePlace& first = chunks[i - 1].place;
            Report(diagnostics, chunk.place,
                   "chunk " + std::to_string(chunk.number) + " is defined twice (first at " +
                       first.file + ":" + std::to_string(first.line) + ")");
        }
        if (chunk.records.empty() && chunk.entries.empty()) {
            Report(diagnostics, chunk.place,
                   "chunk " + std::to_string(chunk.number) + " holds no records");
        }
    }
    return chunks;
}

std::vector<SourceFile> ReadSourceFolder(const std::filesystem::path& dir,
                                         Diagnostics& diagnostics) {
    std::vector<SourceFile> files;
    std::error_code error;
    // The error_code overloads report trouble here instead of throwing; a folder that cannot be
    // listed ends up reported as holding no .txt files.
    if (!std::filesystem::is_directory(dir, error)) {
        Report(diagnostics, {dir.string()}, "not a folder");
        return files;
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
        // The extension match is exact, so ".TXT" files are skipped.
        if (item.is_regular_file() && item.path().extension() == ".txt") {
            paths.push_back(item.path());
        }
    }
    // Sorting fixes the file order, and through the stable sort in ParseBook, which of two
    // duplicate chunks counts as first.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        // Binary mode keeps the bytes unchanged; TrimEnd later strips any '\r'.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Report(diagnostics, {path.string()}, "cannot be read");
            continue;
        }
        std::ostringstream content;
        content << in.rdbuf();
        files.push_back({path.string(), content.str()});
    }
    if (paths.empty()) Report(diagnostics, {dir.string()}, "holds no .txt files");
    return files;
}
