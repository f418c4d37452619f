#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "book_compiler.h"
#include "content/decompress.h"
#include "palmdoc_compress.h"
#include "recording_message_box.h"

namespace {

using Compressor = Bytes (*)(std::span<const std::uint8_t>);

// The text the reader's own decoder makes of a stream; empty when it refuses the stream.
Bytes Decode(const Bytes& stream, std::size_t textSize) {
    RecordingMessageBox messages;
    int result = 0;
    ChunkText text = UnCompress(stream.data(), static_cast<std::uint16_t>(stream.size()),
                                static_cast<std::uint16_t>(textSize), &result);
    if (!text) return {};
    return Bytes(text.get(), text.get() + textSize);
}

Bytes Random(std::size_t size, std::uint32_t seed, std::uint8_t low, std::uint8_t high) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(low, high);
    Bytes out(size);
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(byte(random));
    return out;
}

// Texts that reach every kind of step: bytes that only literal runs carry, runs longer than
// eight, repeats at every distance up to and beyond 2047, spaces before 0x40-0x7F and before
// other bytes, and text in the book's own code range.
std::vector<std::pair<std::string, Bytes>> Samples() {
    std::vector<std::pair<std::string, Bytes>> samples;
    samples.push_back({"all_bytes", Random(5000, 1, 0, 255)});
    samples.push_back({"run_bytes_only", Random(3000, 2, 0x80, 0xFF)});
    Bytes low = Random(3000, 3, 1, 8);
    samples.push_back({"low_bytes", low});
    samples.push_back({"one_byte_repeated", Bytes(4000, 0x41)});
    samples.push_back({"one_high_byte_repeated", Bytes(4000, 0xE0)});
    Bytes spaces;
    for (int i = 0; i < 3000; ++i) spaces.push_back(i % 2 ? std::uint8_t(0x3E + i % 0x44) : ' ');
    samples.push_back({"spaces_before_everything", spaces});
    Bytes far = Random(2100, 4, 0, 255);
    far.insert(far.end(), far.begin(), far.begin() + 2100);  // repeats at distance 2100: too far
    samples.push_back({"repeat_out_of_reach", far});
    Bytes near = Random(2047, 5, 0, 255);
    near.insert(near.end(), near.begin(), near.end());  // exactly at the longest distance
    samples.push_back({"repeat_at_2047", near});
    Bytes book = Random(6000, 6, 16, 123);
    for (std::size_t i = 0; i < book.size(); i += 7) book[i] = ' ';
    samples.push_back({"book_code_range", book});
    samples.push_back({"short", Bytes{0x80, ' ', 'A', 0}});
    samples.push_back({"one_byte", Bytes{0x05}});
    samples.push_back({"largest_text", Random(65535, 7, 16, 123)});
    return samples;
}

TEST(Compress, BothParsesDecodeBackThroughTheReadersDecoder) {
    for (const auto& [name, text] : Samples()) {
        for (Compressor compress : {&CompressGreedy, &CompressOptimal}) {
            const Bytes stream = compress(text);
            if (stream.size() > 0xFFFF) continue;  // too large for a stored chunk anyway
            EXPECT_EQ(Decode(stream, text.size()), text) << name;
        }
    }
}

TEST(Compress, FixtureChunksRoundTripAndOptimalIsNeverLarger) {
    Diagnostics diagnostics;
    const std::vector<CompiledChunk> chunks = CompileBookFolder(FIXTURE_BOOK_DIR, diagnostics);
    ASSERT_TRUE(diagnostics.empty());
    ASSERT_EQ(chunks.size(), 5u);
    for (const CompiledChunk& chunk : chunks) {
        const Bytes greedy = CompressGreedy(chunk.text);
        const Bytes optimal = CompressOptimal(chunk.text);
        EXPECT_EQ(Decode(greedy, chunk.text.size()), chunk.text) << chunk.number;
        EXPECT_EQ(Decode(optimal, chunk.text.size()), chunk.text) << chunk.number;
        EXPECT_LE(optimal.size(), greedy.size()) << chunk.number;
    }
}

TEST(Compress, OptimalIsNeverLargerThanGreedy) {
    for (const auto& [name, text] : Samples()) {
        EXPECT_LE(CompressOptimal(text).size(), CompressGreedy(text).size()) << name;
    }
    for (std::uint32_t seed = 100; seed < 140; ++seed) {
        const Bytes text = Random(700, seed, 'a', 'a' + seed % 6);
        EXPECT_LE(CompressOptimal(text).size(), CompressGreedy(text).size()) << seed;
    }
}

// The shortest stream, found the slow way: every distance, every length, every literal run.
std::size_t ShortestStreamSize(const Bytes& text) {
    const std::size_t n = text.size();
    std::vector<std::size_t> cost(n + 1, 0);
    for (std::size_t i = n; i-- > 0;) {
        std::size_t best = SIZE_MAX;
        const std::uint8_t b = text[i];
        if (b == 0 || (b >= 9 && b <= 0x7F)) best = 1 + cost[i + 1];
        if (b == ' ' && i + 1 < n && text[i + 1] >= 0x40 && text[i + 1] <= 0x7F) {
            best = std::min(best, 1 + cost[i + 2]);
        }
        for (std::size_t k = 1; k <= 8 && i + k <= n; ++k)
            best = std::min(best, 1 + k + cost[i + k]);
        for (std::size_t d = 1; d <= std::min<std::size_t>(i, 2047); ++d) {
            std::size_t length = 0;
            while (length < 10 && i + length < n && text[i + length] == text[i - d + length]) {
                ++length;
            }
            for (std::size_t l = 3; l <= length; ++l) best = std::min(best, 2 + cost[i + l]);
        }
        cost[i] = best;
    }
    return cost[0];
}

// Words drawn from a small vocabulary with shared stems, like the book's prose: here a shorter
// back-reference often lets the next one be longer, so every length must be tried.
Bytes WordSalad(std::size_t size, std::uint32_t seed) {
    static const char* const words[] = {"bara", "barah", "abarak", "rak", "kara", "karah",
                                        "hara", "ha",    "kabar",  "bar", "arak", "\x90" "ba"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    Bytes text;
    while (text.size() < size) {
        const std::string word = words[pick(random)];
        text.insert(text.end(), word.begin(), word.end());
        text.push_back(' ');
    }
    text.resize(size);
    return text;
}

TEST(Compress, OptimalParseIsAsShortAsAnExhaustiveSearch) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Bytes letters = Random(400, seed, 'a', 'a' + 2 + seed % 5);
        for (std::size_t i = 0; i < letters.size(); i += 3 + seed % 4) letters[i] = ' ';
        if (seed % 3 == 0) letters[seed] = 0x90;
        EXPECT_EQ(CompressOptimal(letters).size(), ShortestStreamSize(letters)) << seed;
        const Bytes words = WordSalad(600, seed);
        EXPECT_EQ(CompressOptimal(words).size(), ShortestStreamSize(words)) << seed;
    }
}

// The stream's byte forms, on texts small enough to know the answer.
TEST(Compress, StreamForms) {
    EXPECT_EQ(CompressOptimal(Bytes{' ', 'A'}), (Bytes{0xC1}));             // space pair
    EXPECT_EQ(CompressOptimal(Bytes{' ', ' '}), (Bytes{' ', ' '}));         // 0x20 is no pair
    EXPECT_EQ(CompressOptimal(Bytes{0x80, 0x01}), (Bytes{2, 0x80, 0x01}));  // literal run
    EXPECT_EQ(CompressOptimal(Bytes{0, 0x09, 0x7F}), (Bytes{0, 0x09, 0x7F}));
    // "abcabcabcabc": three literals, then distance 3, length 9 -> 0x8000 | 3 << 3 | 6.
    const Bytes repeated = {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'};
    EXPECT_EQ(CompressOptimal(repeated), (Bytes{'a', 'b', 'c', 0x80, 0x1E}));
    EXPECT_EQ(CompressGreedy(repeated), (Bytes{'a', 'b', 'c', 0x80, 0x1E}));
}

}  // namespace
