/*
 * Encodes UTF-8 source lines into the book's one-byte codes. EncodeLine decodes each line and
 * groups every base character with the marks that follow it. A ClusterEncoder then normalizes each
 * group to NFD, maps the base through the punctuation substitutes or the display table turned
 * around, and splits the marks into at most one combined code plus separate point codes. Each
 * failure reports the column of the offending character and drops only its cluster, but invalid
 * UTF-8 drops the whole line. The reverse table is built once, on first use.
 */
#include "hebrew_encoder.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/hebrew_letters.h"
#include "textpane/char_tables.h"

namespace {

// These two marks are folded in Encode into holam and qamats, which are then looked up in their
// place.
constexpr char32_t kHolamHaserForVav = 0x05BA;
constexpr char32_t kQamats = 0x05B8;
constexpr char32_t kQamatsQatan = 0x05C7;

// Hebrew punctuation stored as the ASCII character that stands for it.
struct Substitute {
    char32_t source;
    std::uint8_t code;
};
// Checked before the code table, so these characters never reach the table lookup.
constexpr Substitute kPunctuationSubstitutes[] = {
    {kMaqaf, '-'},      // maqaf
    {kSofPasuq, ':'},   // sof pasuq
    {kGeresh, '\''},    // geresh
    {kGershayim, '"'},  // gershayim
    {'|', '|'},         // codes above the table show their own value
    {'~', '~'},
};

// Aborts when ICU cannot supply the normalizer; the instance belongs to ICU and is not freed here.
const icu::Normalizer2& Nfd() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) std::abort();
    return *nfd;
}

// The UnicodeString only aliases `text` read-only; the result is copied out into a new u16string.
std::u16string Normalized(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
    icu::UnicodeString result = Nfd().normalize(source, status);
    return std::u16string(result.getBuffer(), result.getBuffer() + result.length());
}

// The display table turned around: the canonical (NFD) form of each code's characters, letter
// first, to the code. Combined codes list the point before the letter; here it goes after.
const std::map<std::u16string, std::uint8_t>& CodeOfCluster() {
    // Built once, inside a function-local static. If two codes normalize to the same string,
    // emplace keeps the lower code.
    static const std::map<std::u16string, std::uint8_t> table = [] {
        std::map<std::u16string, std::uint8_t> codes;
        for (int code = kFirstMappedCode; code <= kLastMappedCode; ++code) {
            const UnicodePair& pair = kLayout1488[code - kFirstMappedCode];
            std::u16string cluster;
            if (pair.second != 0) cluster += pair.second;
            cluster += pair.first;
            codes.emplace(Normalized(cluster), static_cast<std::uint8_t>(code));
        }
        return codes;
    }();
    return table;
}

// A nonzero combining class also counts, so marks that ICU does not class as nonspacing still join
// the preceding letter.
bool IsMark(char32_t c) {
    return u_charType(c) == U_NON_SPACING_MARK || u_getCombiningClass(c) != 0;
}

bool IsHebrewLetter(char32_t c) {
    return c >= kAlef && c <= kTav;
}

std::string CharacterName(char32_t c) {
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    if (U_FAILURE(status) || length == 0) return {};
    std::string lower(name, name + length);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

std::string Describe(char32_t c) {
    std::string name = CharacterName(c);
    return DescribeCodePoint(c) + (name.empty() ? "" : " (" + name + ")");
}

// Checked in order; the last message covers every other character with no code.
std::string WhyUnencodable(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return "Latin letters have no code (codes 65-90 and 97-122 are Hebrew letters)";
    }
    if (c >= 0x0591 && c <= 0x05AF) return "cantillation marks have no code";
    if (c == 0x05BD) return "meteg has no code";
    if (c == '{' || c == '}') return "braces have no code (code 123 is the letter tav)";
    if (c < 0x20 || c == 0x7F) return "control characters have no code";
    return "the book's encoding has no code for it";
}

std::u16string ToUtf16(const std::u32string& text) {
    icu::UnicodeString s;
    for (char32_t c : text) s.append(static_cast<UChar32>(c));
    return std::u16string(s.getBuffer(), s.getBuffer() + s.length());
}

// Steps by code point, so a surrogate pair becomes one char32_t.
std::u32string ToUtf32(const std::u16string& text) {
    std::u32string out;
    icu::UnicodeString s(false, text.data(), static_cast<int32_t>(text.size()));
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out += s.char32At(i);
    return out;
}

// Keys are whole NFD strings, so only an exact match of letter and marks finds a code.
bool LookUp(const std::u16string& key, std::uint8_t& code) {
    const auto& table = CodeOfCluster();
    auto found = table.find(key);
    if (found == table.end()) return false;
    code = found->second;
    return true;
}

// A mark on its own is accepted only if its code is a point code, not a combined one.
bool LookUpPoint(char32_t mark, std::uint8_t& code) {
    return LookUp(ToUtf16(std::u32string(1, mark)), code) && IsPointCode(code);
}

// One written cluster: its characters and the column of each.
struct WrittenCluster {
    // The chars and their columns are parallel: columns[i] is the 1-based column of chars[i].
    std::u32string chars;
    std::vector<int> columns;
};

// Holds references for the encoding of one written cluster; it must not outlive `place`,
// `diagnostics` or `written`.
struct ClusterEncoder {
    const SourcePlace& place;
    Diagnostics& diagnostics;
    const WrittenCluster& written;

    // The offending character may not appear as written, for example after normalization or after
    // the qamats qatan fold. In that case the cluster's first column is used. Otherwise the column
    // of its last occurrence is used.
    void Fail(char32_t offending, const std::string& why) {
        SourcePlace at = place;
        at.column = written.columns.front();
        for (std::size_t i = 0; i < written.chars.size(); ++i) {
            if (written.chars[i] == offending) at.column = written.columns[i];
        }
        Report(diagnostics, at, "cannot encode " + Describe(offending) + ": " + why);
    }

    // A table hit that is a point code is refused, so a point cannot serve as a base.
    bool EncodeBase(char32_t base, CodeCluster& cluster) {
        for (const Substitute& s : kPunctuationSubstitutes) {
            if (s.source == base) {
                cluster.base = s.code;
                return true;
            }
        }
        if (LookUp(ToUtf16(std::u32string(1, base)), cluster.base) && !IsPointCode(cluster.base)) {
            return true;
        }
        Fail(base, WhyUnencodable(base));
        return false;
    }

    // Finds the combined code that takes up the most marks such that every mark left over is a
    // point of its own. Dagesh and the shin and sin dots exist only inside combined codes.
    bool EncodeMarks(char32_t base, const std::u32string& marks, CodeCluster& cluster) {
        // Every subset of the marks is tried: marks in the subset go into the key with the base,
        // and each other mark must be a point on its own. At most 64 subsets are tried, since
        // Encode allows six marks. The key stays in canonical order because marks are already NFD
        // and a subset keeps their order. The empty subset looks up the base alone, so if every
        // mark is a point, some result is found. Ties keep the first subset found, because of the
        // strict >.
        const unsigned subsets = 1u << marks.size();
        int bestTaken = -1;
        for (unsigned taken = 0; taken < subsets; ++taken) {
            std::u32string key(1, base);
            std::vector<std::uint8_t> points;
            bool restArePoints = true;
            for (std::size_t i = 0; i < marks.size(); ++i) {
                std::uint8_t point = 0;
                if (taken & (1u << i)) {
                    key += marks[i];
                } else if (LookUpPoint(marks[i], point)) {
                    points.push_back(point);
                } else {
                    restArePoints = false;
                }
            }
            std::uint8_t code = 0;
            const int count = std::popcount(taken);
            if (restArePoints && count > bestTaken && LookUp(ToUtf16(key), code)) {
                bestTaken = count;
                cluster.base = code;
                cluster.points = std::move(points);
            }
        }
        if (bestTaken >= 0) return true;

        // Names the first mark that cannot stand as a point on its own. Dagesh and the letter dots
        // get their own message, since they only come inside combined codes.
        for (char32_t mark : marks) {
            std::uint8_t point = 0;
            if (LookUpPoint(mark, point)) continue;
            const bool letterMark = mark == kDagesh || mark == kShinDot || mark == kSinDot;
            Fail(mark, letterMark ? "no code combines it with " + DescribeCodePoint(base)
                                  : WhyUnencodable(mark));
            return false;
        }
        // Reached when each mark is a point on its own but no key matched.
        Fail(marks.front(), "no code for this combination of marks on " + DescribeCodePoint(base));
        return false;
    }

    bool Encode(CodeCluster& cluster) {
        // Normalizing first puts the marks in canonical order whatever order they were typed in,
        // so both orders find the same key.
        std::u32string chars = ToUtf32(Normalized(ToUtf16(written.chars)));
        for (char32_t& c : chars) {
            if (c == kHolamHaserForVav) c = kHolam;
            if (c == kQamatsQatan) c = kQamats;
        }
        const char32_t base = chars.front();
        const std::u32string marks = chars.substr(1);
        if (IsMark(base)) {
            Fail(base, "a point must follow the letter that carries it");
            return false;
        }
        // bidiChar keeps the written character, such as maqaf, while `base` may become its
        // substitute such as '-'. Bidi therefore sees the real character, and MirroredBase mirrors
        // only when the two are equal.
        cluster.bidiChar = static_cast<char16_t>(base);
        if (!EncodeBase(base, cluster)) return false;
        if (marks.empty()) return true;
        if (!IsHebrewLetter(base)) {
            Fail(marks.front(),
                 "points may only sit on Hebrew letters, not on " + DescribeCodePoint(base));
            return false;
        }
        // Only neighbours are compared, so a duplicate is caught when normalization leaves the two
        // copies side by side.
        for (std::size_t i = 1; i < marks.size(); ++i) {
            if (marks[i] == marks[i - 1]) {
                Fail(marks[i], "written twice on the same letter");
                return false;
            }
        }
        // The limit keeps the subset search in EncodeMarks at 64 tries or fewer.
        if (marks.size() > 6) {
            Fail(marks.back(), "too many marks on one letter");
            return false;
        }
        return EncodeMarks(base, marks, cluster);
    }
};

}  // namespace

CodeCluster SpaceCluster() {
    return {' ', {}, u' '};
}

// Columns count code points from 1, not bytes. On invalid UTF-8 the line's clusters are all
// dropped and only that byte is reported.
std::vector<CodeCluster> EncodeLine(std::string_view utf8, const SourcePlace& place,
                                    Diagnostics& diagnostics) {
    std::vector<WrittenCluster> written;
    int column = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(utf8.size());) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(utf8.data(), i, static_cast<int32_t>(utf8.size()), c);
        ++column;
        if (c < 0) {
            SourcePlace at = place;
            at.column = column;
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[start]));
            Report(diagnostics, at, std::string("invalid UTF-8 byte ") + byte);
            return {};
        }
        // A mark joins the cluster before it. A mark at the start of the line opens its own
        // cluster, which Encode then refuses.
        if (written.empty() || !IsMark(static_cast<char32_t>(c))) written.push_back({});
        written.back().chars += static_cast<char32_t>(c);
        written.back().columns.push_back(column);
    }

    std::vector<CodeCluster> clusters;
    clusters.reserve(written.size());
    // Failed clusters are skipped and the rest kept, so every bad cluster on the line is reported
    // in one pass.
    for (const WrittenCluster& w : written) {
        CodeCluster cluster;
        if (ClusterEncoder{place, diagnostics, w}.Encode(cluster)) {
            clusters.push_back(std::move(cluster));
        }
    }
    return clusters;
}
