#include "textpane/copy_text.h"

#include <algorithm>
#include <vector>

#include "core/hebrew_letters.h"
#include "core/utf8.h"
#include "textpane/char_tables.h"

namespace {

constexpr std::uint8_t kTitleRecordStyle = 0xDC;

// A letter or other character with the marks it carries.
struct Cluster {
    char32_t base = 0;
    std::u32string marks;
};

// A presentation form as its letter and marks. FB30 to FB4A are the letters with dagesh in
// alphabet order, with gaps where no such form exists.
void AddDecomposed(char32_t c, Cluster& cluster) {
    if (c == 0xFB2A || c == 0xFB2B || c == 0xFB2C || c == 0xFB2D) {
        cluster.base = kShin;
        if (c == 0xFB2C || c == 0xFB2D) cluster.marks += kDagesh;
        cluster.marks += (c == 0xFB2A || c == 0xFB2C) ? kShinDot : kSinDot;
    } else if (c == 0xFB4B) {
        cluster.base = kVav;
        cluster.marks += kHolam;
    } else if (c >= 0xFB30 && c <= 0xFB4A) {
        cluster.base = kAlef + (c - 0xFB30);
        cluster.marks += kDagesh;
    } else if (c >= 0x05B0 && c <= 0x05C2) {
        cluster.marks += c;
    } else {
        cluster.base = c;
    }
}

// Splits stored codes into clusters: the point codes stored before a letter belong to it.
std::vector<Cluster> ClustersOf(const std::uint8_t* codes, std::size_t count) {
    std::vector<Cluster> clusters;
    Cluster pending;
    for (std::size_t i = 0; i < count && codes[i] != 0; ++i) {
        const std::uint8_t code = codes[i];
        if (!IsMappedCode(code)) {
            pending.base = code;
        } else {
            const UnicodePair& pair = kLayout1488[code - kFirstMappedCode];
            AddDecomposed(pair.first, pending);
            if (pair.second != 0) AddDecomposed(pair.second, pending);
        }
        if (pending.base != 0) {
            clusters.push_back(std::move(pending));
            pending = Cluster{};
        }
    }
    // Points with no letter after them (a cut record) are kept on a dotted circle.
    if (!pending.marks.empty()) {
        pending.base = 0x25CC;
        clusters.push_back(std::move(pending));
    }
    return clusters;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
// Characters that join digits into one number: separators between two digits, and the signs
// that stick to a number.
bool IsNumberSeparator(char32_t c) {
    return c == '+' || c == '-' || c == ',' || c == '.' || c == '/' || c == ':';
}
bool IsNumberTerminator(char32_t c) {
    return c == '#' || c == '$' || c == '%';
}

// For each cluster in display order, whether it belongs to a number: numbers keep left-to-right
// order inside right-to-left text.
std::vector<bool> NumberMask(const std::vector<Cluster>& clusters) {
    const std::size_t n = clusters.size();
    std::vector<bool> number(n, false);
    for (std::size_t i = 0; i < n; ++i) number[i] = IsDigit(clusters[i].base);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (IsNumberSeparator(clusters[i].base) && IsDigit(clusters[i - 1].base) &&
            IsDigit(clusters[i + 1].base)) {
            number[i] = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!number[i] || IsNumberTerminator(clusters[i].base)) continue;
        for (std::size_t j = i + 1; j < n && IsNumberTerminator(clusters[j].base); ++j) {
            number[j] = true;
        }
        for (std::size_t j = i; j > 0 && IsNumberTerminator(clusters[j - 1].base); --j) {
            number[j - 1] = true;
        }
    }
    return number;
}

char32_t Mirrored(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '<':
            return '>';
        case '>':
            return '<';
        default:
            return c;
    }
}

void AppendCluster(std::string& out, const Cluster& cluster) {
    AppendUtf8(out, cluster.base);
    // The Hebrew points, dagesh and dots have rising combining classes in code point order, so
    // sorting by value gives the canonical order.
    std::u32string marks = cluster.marks;
    std::sort(marks.begin(), marks.end());
    for (char32_t mark : marks) AppendUtf8(out, mark);
}

// The clusters in reading order: a right-to-left record is read from its right end, a number in
// it from the number's own left end, and brackets outside numbers take their reading shape.
std::vector<Cluster> InReadingOrder(std::vector<Cluster> clusters, bool rightToLeft) {
    if (!rightToLeft) return clusters;
    const std::vector<bool> number = NumberMask(clusters);
    std::vector<Cluster> out;
    out.reserve(clusters.size());
    for (std::size_t k = clusters.size(); k > 0;) {
        --k;
        if (!number[k]) {
            clusters[k].base = Mirrored(clusters[k].base);
            out.push_back(std::move(clusters[k]));
            continue;
        }
        std::size_t first = k;
        while (first > 0 && number[first - 1]) --first;
        for (std::size_t i = first; i <= k; ++i) out.push_back(std::move(clusters[i]));
        k = first;
    }
    return out;
}

bool IsHebrewLetter(char32_t c) {
    return c >= kAlef && c <= kTav;
}

// Turns the scripture's stored hyphens and colons back into maqaf and sof pasuq (see Punctuation).
void RestoreScripturePunctuation(std::vector<Cluster>& clusters) {
    const std::size_t n = clusters.size();
    for (std::size_t i = 1; i < n; ++i) {
        if (!IsHebrewLetter(clusters[i - 1].base)) continue;
        const char32_t next = i + 1 < n ? clusters[i + 1].base : U' ';
        if (clusters[i].base == U'-' && IsHebrewLetter(next)) {
            clusters[i].base = kMaqaf;
        } else if (clusters[i].base == U':' && next == U' ') {
            clusters[i].base = kSofPasuq;
        }
    }
}

}  // namespace

std::string CodesToUnicode(const std::uint8_t* codes, std::size_t count, bool rightToLeft,
                           Punctuation punctuation) {
    std::vector<Cluster> clusters = InReadingOrder(ClustersOf(codes, count), rightToLeft);
    if (punctuation == Punctuation::Scripture) RestoreScripturePunctuation(clusters);
    std::string out;
    for (const Cluster& cluster : clusters) AppendCluster(out, cluster);
    return out;
}

RecordSpan RecordFrom(const std::uint8_t* text, std::size_t length, std::size_t offset) {
    if (offset + 1 >= length || text[offset] == 0) return {length, length, length};
    const std::uint8_t style = text[offset];
    if (IsRuleRecordStyle(style) && text[offset + 1] == 0) {
        return {offset, offset + 2, offset + 2};  // a rule of length 0: three bytes
    }
    std::size_t end = offset + 2;
    while (end < length && text[end] != 0) ++end;
    return {offset, std::min(offset + 2, end), end};
}

RecordSpan RecordAround(const std::uint8_t* text, std::size_t length, std::size_t offset) {
    for (std::size_t at = 0; at < length;) {
        const RecordSpan r = RecordFrom(text, length, at);
        if (r.style >= length) break;
        if (offset < r.codes) break;  // a style or indent byte
        if (offset < r.end) return r;
        at = r.end + 1;
    }
    return {length, length, length};
}

CodeRange ClusterAt(const std::uint8_t* text, std::size_t length, std::size_t offset) {
    const RecordSpan r = RecordAround(text, length, offset);
    if (r.style >= length) return {offset, offset};
    std::size_t base = offset;
    while (base + 1 < r.end && IsPointCode(text[base])) ++base;
    std::size_t start = base;
    while (start > r.codes && IsPointCode(text[start - 1])) --start;
    return {start, base + 1};
}

std::string SelectedUnicode(const std::uint8_t* text, std::size_t length, std::size_t anchor,
                            std::size_t focus, Punctuation punctuation) {
    std::string out;
    bool firstRecord = true;
    ForEachSelectedRange(text, length, anchor, focus, [&](std::size_t start, std::size_t end) {
        const RecordSpan r = RecordAround(text, length, start);
        if (r.style >= length || IsRuleRecordStyle(text[r.style]) || start >= end) return;
        if (!firstRecord) out += '\n';
        firstRecord = false;
        const bool title = text[r.style] == kTitleRecordStyle;
        out += CodesToUnicode(text + start, end - start, (text[r.style] & 0x10) != 0,
                              title ? Punctuation::Ascii : punctuation);
    });
    return out;
}
