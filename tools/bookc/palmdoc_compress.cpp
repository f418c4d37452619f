#include "palmdoc_compress.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 10;
constexpr int kMaxDistance = 2047;
constexpr int kMaxLiteralRun = 8;
constexpr int kHashBits = 12;

bool IsPlainLiteral(std::uint8_t b) {
    return b == 0 || (b >= 0x09 && b <= 0x7F);
}

bool StartsSpacePair(std::span<const std::uint8_t> text, std::size_t i) {
    return text[i] == ' ' && i + 1 < text.size() && text[i + 1] >= 0x40 && text[i + 1] <= 0x7F;
}

struct Match {
    int length = 0;
    int distance = 0;
};

// For each hash of three bytes, the positions that start with it, newest first.
struct MatchFinder {
    std::span<const std::uint8_t> text;
    std::vector<std::int32_t> head;
    std::vector<std::int32_t> previous;
};

MatchFinder MakeMatchFinder(std::span<const std::uint8_t> text) {
    return {text, std::vector<std::int32_t>(1u << kHashBits, -1),
            std::vector<std::int32_t>(text.size(), -1)};
}

unsigned Hash3(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

void Insert(MatchFinder& finder, std::size_t pos) {
    if (pos + kMinMatch > finder.text.size()) return;
    std::int32_t& head = finder.head[Hash3(&finder.text[pos])];
    finder.previous[pos] = head;
    head = static_cast<std::int32_t>(pos);
}

// The longest earlier occurrence of the bytes at pos within reach of a back-reference; the
// nearest one among equals. Positions before pos must have been inserted, pos itself not.
Match LongestMatch(const MatchFinder& finder, std::size_t pos) {
    const std::uint8_t* text = finder.text.data();
    const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, finder.text.size() - pos));
    Match best;
    if (limit < kMinMatch) return best;
    const std::uint8_t* here = text + pos;
    for (std::int32_t candidate = finder.head[Hash3(here)];
         candidate >= 0 && static_cast<int>(pos) - candidate <= kMaxDistance;
         candidate = finder.previous[candidate]) {
        const std::uint8_t* there = text + candidate;
        // Only a candidate that agrees one byte further than the best so far can beat it.
        if (there[best.length] != here[best.length]) continue;
        int length = 0;
        while (length < limit && there[length] == here[length]) ++length;
        if (length > best.length) {
            best = {length, static_cast<int>(pos) - candidate};
            if (length == limit) break;
        }
    }
    return best.length >= kMinMatch ? best : Match{};
}

void EmitLiteralRun(Bytes& out, std::span<const std::uint8_t> text, std::size_t i, int count) {
    out.push_back(static_cast<std::uint8_t>(count));
    out.insert(out.end(), text.begin() + i, text.begin() + i + count);
}

void EmitSpacePair(Bytes& out, std::uint8_t next) {
    out.push_back(next ^ 0x80);
}

void EmitBackReference(Bytes& out, Match match) {
    const unsigned word = 0x8000u | (match.distance << 3) | (match.length - kMinMatch);
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// One step of the optimal parse, chosen for the position it starts at.
enum class StepKind : std::uint8_t { Literal, SpacePair, LiteralRun, BackReference };
struct Step {
    StepKind kind = StepKind::Literal;
    std::uint8_t length = 1;  // bytes of text the step produces
};

}  // namespace

Bytes CompressGreedy(std::span<const std::uint8_t> text) {
    Bytes out;
    out.reserve(text.size());
    MatchFinder finder = MakeMatchFinder(text);
    std::size_t i = 0;
    while (i < text.size()) {
        const Match match = LongestMatch(finder, i);
        std::size_t length = 1;
        if (match.length > 0) {
            EmitBackReference(out, match);
            length = match.length;
        } else if (StartsSpacePair(text, i)) {
            EmitSpacePair(out, text[i + 1]);
            length = 2;
        } else if (IsPlainLiteral(text[i])) {
            out.push_back(text[i]);
        } else {
            while (length < kMaxLiteralRun && i + length < text.size() &&
                   !IsPlainLiteral(text[i + length])) {
                ++length;
            }
            EmitLiteralRun(out, text, i, static_cast<int>(length));
        }
        for (std::size_t j = i; j < i + length; ++j) Insert(finder, j);
        i += length;
    }
    return out;
}

Bytes CompressOptimal(std::span<const std::uint8_t> text) {
    const std::size_t n = text.size();
    std::vector<Match> longest(n);
    MatchFinder finder = MakeMatchFinder(text);
    for (std::size_t i = 0; i < n; ++i) {
        longest[i] = LongestMatch(finder, i);
        Insert(finder, i);
    }

    // cost[i]: the fewest stream bytes that produce text[i..n).
    std::vector<std::uint32_t> cost(n + 1, 0);
    std::vector<Step> steps(n);
    for (std::size_t i = n; i-- > 0;) {
        std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
        Step chosen;
        auto consider = [&](std::uint32_t streamBytes, StepKind kind, std::size_t length) {
            const std::uint32_t total = streamBytes + cost[i + length];
            if (total < best) {
                best = total;
                chosen = {kind, static_cast<std::uint8_t>(length)};
            }
        };
        if (IsPlainLiteral(text[i])) consider(1, StepKind::Literal, 1);
        if (StartsSpacePair(text, i)) consider(1, StepKind::SpacePair, 2);
        for (int length = kMinMatch; length <= longest[i].length; ++length) {
            consider(2, StepKind::BackReference, length);
        }
        // A run costs one byte more than the bytes it carries, as single literals of plain
        // bytes would; so a run starting at a plain byte is never better than one starting
        // after it, and only bytes that need a run start one.
        if (!IsPlainLiteral(text[i])) {
            const std::size_t maxRun = std::min<std::size_t>(kMaxLiteralRun, n - i);
            for (std::size_t length = 1; length <= maxRun; ++length) {
                consider(1 + static_cast<std::uint32_t>(length), StepKind::LiteralRun, length);
            }
        }
        cost[i] = best;
        steps[i] = chosen;
    }

    Bytes out;
    out.reserve(cost[0]);
    for (std::size_t i = 0; i < n; i += steps[i].length) {
        const Step step = steps[i];
        switch (step.kind) {
            case StepKind::Literal:
                out.push_back(text[i]);
                break;
            case StepKind::SpacePair:
                EmitSpacePair(out, text[i + 1]);
                break;
            case StepKind::LiteralRun:
                EmitLiteralRun(out, text, i, step.length);
                break;
            case StepKind::BackReference:
                // A shorter copy from the same place is the prefix of the longest match.
                EmitBackReference(out, {step.length, longest[i].distance});
                break;
        }
    }
    return out;
}
