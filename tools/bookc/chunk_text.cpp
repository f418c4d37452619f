/*
 * Builds the stored text of a chunk from its parsed source. EncodeLines joins a record's or
 * entry's lines into code clusters. Article records become style, indent, codes and a NUL, with
 * right-to-left records in display order and the rest in reading order. Rules become three bytes
 * and three zeros close the text. Index entries become id, flags, level, display-order title and a
 * NUL, closed by five zeros. A record or entry without lines is reported and left out of the text.
 */
#include "chunk_text.h"

#include <algorithm>
#include <iterator>

#include "display_order.h"

// With lineStarts, each index is taken after the joining space is added, so it points at the
// line's first cluster. For example, two lines of two clusters each give {0, 3}, with the space at
// 2.
std::vector<CodeCluster> EncodeLines(const std::vector<TextLine>& lines, Diagnostics& diagnostics,
                                     std::vector<std::size_t>* lineStarts) {
    std::vector<CodeCluster> clusters;
    for (const TextLine& line : lines) {
        // The test is on clusters already made, not on the line's position. A line after lines
        // that encoded to nothing gets no joining space and keeps its leading spaces.
        if (!clusters.empty()) clusters.push_back(SpaceCluster());
        if (lineStarts) lineStarts->push_back(clusters.size());
        // Only the first line keeps its leading spaces: a column record that starts with a
        // space continues the indentation of the paragraph before it.
        std::string_view text = line.utf8;
        if (!clusters.empty())
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        std::vector<CodeCluster> encoded = EncodeLine(text, line.place, diagnostics);
        clusters.insert(clusters.end(), std::make_move_iterator(encoded.begin()),
                        std::make_move_iterator(encoded.end()));
    }
    return clusters;
}

// Counts clusters whose base is a space up to the first one that is not. An all-space or empty
// vector gives its full size.
std::size_t LeadingSpaces(const std::vector<CodeCluster>& clusters) {
    const auto text = std::find_if(clusters.begin(), clusters.end(),
                                   [](const CodeCluster& c) { return c.base != ' '; });
    return static_cast<std::size_t>(text - clusters.begin());
}

namespace {

// Display order, except that the spaces a record opens with stay its first stored codes: the
// reader takes a column record whose codes begin with a space as continuing the indentation of
// the paragraph before it, and bidi alone would move those spaces to the far end.
Bytes RightToLeftCodes(const std::vector<CodeCluster>& clusters) {
    const std::size_t spaces = LeadingSpaces(clusters);
    Bytes codes(spaces, ' ');
    // Only the clusters after the spaces go through bidi, so the spaces cannot be moved to the
    // other end.
    const Bytes rest = DisplayOrderCodes(std::vector<CodeCluster>(
        clusters.begin() + static_cast<std::ptrdiff_t>(spaces), clusters.end()));
    codes.insert(codes.end(), rest.begin(), rest.end());
    return codes;
}

// Rule style is checked before the lines, so a rule's lines are never encoded. The style byte is
// stored as written, and its kRightToLeft bit alone picks the storage order.
Bytes BuildArticleText(const ChunkSource& chunk, Diagnostics& diagnostics) {
    Bytes text;
    for (const RecordSource& record : chunk.records) {
        if (IsRuleStyle(record.style)) {
            AppendRuleRecord(text, record.style, record.indent);
            continue;
        }
        if (record.lines.empty()) {
            Report(diagnostics, record.place, "record holds no text");
            continue;
        }
        // Clusters that fail to encode are reported and left out, so the record is still appended
        // with whatever encoded.
        const std::vector<CodeCluster> clusters = EncodeLines(record.lines, diagnostics);
        AppendRecord(text, record.style, record.indent,
                     (record.style & kRightToLeft) ? RightToLeftCodes(clusters)
                                                   : ReadingOrderCodes(clusters));
    }
    EndArticleText(text);
    return text;
}

// Titles are always stored in display order, whatever the entry's flags.
Bytes BuildIndexText(const ChunkSource& chunk, Diagnostics& diagnostics) {
    Bytes text;
    for (const IndexEntrySource& entry : chunk.entries) {
        if (entry.lines.empty()) {
            Report(diagnostics, entry.place, "index entry holds no title");
            continue;
        }
        const Bytes title = DisplayOrderCodes(EncodeLines(entry.lines, diagnostics));
        AppendIndexEntry(text, entry.id, entry.flags, entry.level, title);
    }
    EndIndexText(text);
    return text;
}

}  // namespace

// A reader finds the end of the record only by the NUL.
void AppendRecord(Bytes& text, std::uint8_t style, std::uint8_t indent,
                  std::span<const std::uint8_t> codes) {
    text.push_back(style);
    text.push_back(indent);
    text.insert(text.end(), codes.begin(), codes.end());
    text.push_back(0);
}

// The length goes where a text record keeps its indent.
void AppendRuleRecord(Bytes& text, std::uint8_t style, std::uint8_t length) {
    text.push_back(style);
    text.push_back(length);
    text.push_back(0);
}

// A reader that moves on to the next record meets a zero style byte.
void EndArticleText(Bytes& text) {
    text.insert(text.end(), 3, 0);
}

// The id is stored low byte first, so 0x1234 becomes 34 12.
void AppendIndexEntry(Bytes& text, std::uint16_t id, std::uint8_t flags, std::uint8_t level,
                      std::span<const std::uint8_t> title) {
    text.push_back(static_cast<std::uint8_t>(id & 0xFF));
    text.push_back(static_cast<std::uint8_t>(id >> 8));
    text.push_back(flags);
    text.push_back(level);
    text.insert(text.end(), title.begin(), title.end());
    text.push_back(0);
}

void EndIndexText(Bytes& text) {
    text.insert(text.end(), 5, 0);
}

// Only the list matching the chunk's kind is read; the other is ignored.
Bytes BuildChunkText(const ChunkSource& chunk, Diagnostics& diagnostics) {
    return chunk.kind == ChunkKind::Index ? BuildIndexText(chunk, diagnostics)
                                          : BuildArticleText(chunk, diagnostics);
}
