/*
 * Turns a chunk's stored bytes back into readable UTF-8 lines. PrintArticleText walks records laid
 * out as style, indent, codes and a NUL. PrintIndexText walks entries laid out as a two-byte
 * little-endian id, flags, level, title codes and a NUL. Both hand each span of codes to
 * CodesToText. CodesToText rebuilds letter-and-point clusters from the kLayout1488 table and, for
 * text stored in display order, runs BidiOrder inverted to get reading order back. ClusterToUtf8
 * then writes each cluster in NFD.
 */
#include "chunk_printer.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <vector>

#include "display_order.h"
#include "textpane/char_tables.h"

namespace {

// Style bit of a record whose codes are stored in display order; it selects the inverse bidi pass
// in PrintArticleText.
constexpr std::uint8_t kRightToLeft = 0x10;

// A letter (or other base character) with the point characters carried by it.
struct TextCluster {
    char16_t base = 0;
    std::u16string marks;
};

// Point codes are stored before the letter that carries them, so they collect in `pending` and
// attach to the next non-point code. A combined code has a nonzero `second`: that is the letter,
// and `first` is its point, added after any stored points. An unmapped code stands for itself.
std::vector<TextCluster> ClustersOfCodes(std::span<const std::uint8_t> codes) {
    std::vector<TextCluster> clusters;
    std::u16string pending;
    for (std::uint8_t code : codes) {
        if (IsPointCode(code)) {
            pending += kLayout1488[code - kFirstMappedCode].first;
            continue;
        }
        TextCluster cluster;
        cluster.marks = std::move(pending);
        pending.clear();
        if (IsMappedCode(code)) {
            const UnicodePair& pair = kLayout1488[code - kFirstMappedCode];
            cluster.base = pair.second ? pair.second : pair.first;
            if (pair.second) cluster.marks += pair.first;
        } else {
            cluster.base = code;
        }
        clusters.push_back(std::move(cluster));
    }
    // Points at the very end have no letter after them, so they are hung on U+25CC to keep them
    // visible.
    if (!pending.empty()) clusters.push_back({u'\u25CC', pending});  // points with no letter
    return clusters;
}

// `base` is passed apart from `cluster.base` so that CodesToText can pass a mirrored character.
// Bytes below 0x10 and from 0x7F to 0xFF print as an escape such as "\x7F", and the cluster's
// marks are dropped in that case. If ICU gives no NFD instance, the marks stay in their stored
// order.
std::string ClusterToUtf8(const TextCluster& cluster, char16_t base) {
    if (base < 0x10 || (base >= 0x7F && base < 0x100)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(base));
        return escape;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text(base);
    text.append(cluster.marks.data(), static_cast<int32_t>(cluster.marks.size()));
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) text = nfd->normalize(text, status);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string RecordLine(const char* fields, const std::string& text) {
    return std::string(fields) + "  " + text + "\n";
}

}  // namespace

// BidiOrder returns, per output position k, the index of the cluster read k-th, plus whether that
// cluster lay in a right-to-left run. Such ASCII bases were stored as their mirror image, so
// u_charMirror turns them back, for example a stored ')' into '('.
std::string CodesToText(std::span<const std::uint8_t> codes, bool displayOrder) {
    const std::vector<TextCluster> clusters = ClustersOfCodes(codes);
    std::string out;
    if (!displayOrder) {
        for (const TextCluster& cluster : clusters) out += ClusterToUtf8(cluster, cluster.base);
        return out;
    }
    std::vector<char16_t> baseChars;
    for (const TextCluster& cluster : clusters) baseChars.push_back(cluster.base);
    std::vector<bool> mirrored;
    const std::vector<int> order = BidiOrder(baseChars, true, &mirrored);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const TextCluster& cluster = clusters[order[k]];
        char16_t base = cluster.base;
        if (mirrored[k] && base < 0x80) base = static_cast<char16_t>(u_charMirror(base));
        out += ClusterToUtf8(cluster, base);
    }
    return out;
}

// Stops on a zero style byte, which EndArticleText's three trailing zeros supply, or when fewer
// than two bytes remain. The scan for the NUL starts after the two header bytes, so a zero indent
// is not taken for the end.
std::string PrintArticleText(std::span<const std::uint8_t> text) {
    std::string out;
    std::size_t pos = 0;
    char fields[16];
    while (pos + 1 < text.size() && text[pos] != 0) {
        const std::uint8_t style = text[pos];
        const std::uint8_t indent = text[pos + 1];
        std::size_t end = pos + 2;
        while (end < text.size() && text[end] != 0) ++end;
        std::snprintf(fields, sizeof fields, "%02X %02X", style, indent);
        if ((style & 7) == 7) {
            if (indent == 0) end = pos + 2;  // a rule of length 0 is always three bytes
            // For a rule, the second byte is its length, so it shows in the indent field.
            out += RecordLine(fields, "rule");
        } else {
            const std::span<const std::uint8_t> codes = text.subspan(pos + 2, end - pos - 2);
            out += RecordLine(fields, CodesToText(codes, (style & kRightToLeft) != 0));
        }
        // Skips the record's NUL.
        pos = end + 1;
    }
    return out;
}

// Stops when fewer than five bytes remain or at a zero flags byte, which EndIndexText's five zeros
// supply. The id is low byte first, so bytes 34 12 print as "1234". Titles are always taken as
// display order.
std::string PrintIndexText(std::span<const std::uint8_t> text) {
    std::string out;
    std::size_t pos = 0;
    char fields[24];
    while (pos + 4 < text.size() && text[pos + 2] != 0) {
        const unsigned id = text[pos] | (text[pos + 1] << 8);
        std::snprintf(fields, sizeof fields, "%04X %02X %u", id, text[pos + 2], text[pos + 3]);
        std::size_t end = pos + 4;
        while (end < text.size() && text[end] != 0) ++end;
        out += RecordLine(fields, CodesToText(text.subspan(pos + 4, end - pos - 4), true));
        pos = end + 1;
    }
    return out;
}
