/*
 * Tests UnCompress, which decodes chunk text, and UnpackChunk, which checks a payload's header
 * before decoding. Streams are built from literal bytes, literal-run counts, space-pair bytes and
 * two-byte back-references made by BackRef. Results are compared against exact strings, and for
 * many generated streams against ReferenceDecode. A failure must give a null text and a result
 * code, and a broken stream must also show exactly one message. RecordingMessageBox captures the
 * messages shown while it exists.
 */
#include "content/decompress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recording_message_box.h"
#include "reference_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A back-reference is a big-endian 16-bit word with the top bit set, the distance shifted left by
// 3, and count minus 3 in the low three bits. Counts therefore run from 3 to 10 and distances up
// to 2047 fit. For example, distance 4 and count 4 give 0x8000 | 0x20 | 1 = 0x8021, written as
// 0x80 0x21.
Bytes BackRef(unsigned distance, unsigned count) {
    unsigned w = 0x8000 | distance << 3 | (count - 3);
    return {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w & 0xFF)};
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

struct Decoded {
    ChunkText text;
    int result = 0;
};

// Passes the stream length and the expected text length; the result code is written to d.result.
Decoded Decode(const Bytes& stream, std::uint16_t unpacked) {
    Decoded d;
    d.text =
        UnCompress(stream.data(), static_cast<std::uint16_t>(stream.size()), unpacked, &d.result);
    return d;
}

std::string AsString(const ChunkText& text, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(text.get()), n);
}

}  // namespace

// These cases show each token's effect. A count of 3 is followed by three raw bytes, and 0xE1
// after 'a' yields a space and then 'a'. A copy longer than its distance reads bytes it has just
// written, so "ab" with distance 2 and count 7 gives "ababababa". Each text is followed by a NUL
// at the index equal to its length.
TEST(UnCompress, DecodesEachTokenKind) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;
    };
    const Case cases[] = {
        {"plain bytes", Text("abc"), "abc"},
        {"NUL and 0x7F are literals", {0x00, 0x7F}, std::string("\0\x7F", 2)},
        {"literal run", {3, 0x81, 0x01, 0xFF}, "\x81\x01\xFF"},
        {"space pair", {'a', 0xE1}, "a a"},
        {"back-reference", Cat({Text("abcd"), BackRef(4, 4)}), "abcdabcd"},
        {"overlapping back-reference repeats", Cat({Text("ab"), BackRef(2, 7)}), "ababababa"},
        {"distance 1 fills", Cat({Text("x"), BackRef(1, 10)}), std::string(11, 'x')},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.stream, static_cast<std::uint16_t>(c.expected.size()));
        ASSERT_TRUE(d.text) << c.name;
        EXPECT_EQ(AsString(d.text, c.expected.size()), c.expected) << c.name;
        EXPECT_EQ(d.text[c.expected.size()], 0) << c.name;
    }
}

// Decoding stops at the text length even in the middle of a token. A space pair writes only its
// space, and a ten-byte copy after "abc" stops after "ab". Leftover stream bytes are ignored, and
// the NUL still follows the text.
TEST(UnCompress, StopsExactlyAtTheTextLength) {
    RecordingMessageBox messages;
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;
    };
    const Case cases[] = {
        {"space pair at the last position writes only the space", {'a', 'b', 0xE1}, "ab "},
        {"back-reference running past the end", Cat({Text("abc"), BackRef(3, 10)}), "abcab"},
        {"literal run cut at the end", {'a', 5, 'b', 'c', 'd', 'e', 'f'}, "abc"},
        {"bytes left over are ignored", Text("abcdef"), "abc"},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.stream, static_cast<std::uint16_t>(c.expected.size()));
        ASSERT_TRUE(d.text) << c.name;
        EXPECT_EQ(AsString(d.text, c.expected.size() + 1), c.expected + '\0') << c.name;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST(UnCompress, RejectsBrokenStreamsWithCode5AndOneMessage) {
    struct Case {
        const char* name;
        Bytes stream;
        std::uint16_t unpacked;
    };
    const Case cases[] = {
        {"one byte short", Text("abc"), 4},
        {"distance 0", Cat({Text("abc"), BackRef(0, 3)}), 6},
        {"distance before the start", Cat({Text("abc"), BackRef(4, 3)}), 6},
        {"back-reference missing its second byte", Cat({Text("abc"), {0x80}}), 6},
        {"literal run past the packed bytes", {2, 'a'}, 2},
        // The same faults deep in a long text, where the unchecked fast loop decodes them.
        {"distance before the start, fast path",
         Cat({Text("abcdefghijklmnopqrstuvwxyz"), BackRef(40, 5),
              Text("abcdefghijklmnopqrstuvwxyz")}),
         100},
        {"distance 0, fast path",
         Cat({Text("abcdefghijklmnopqrstuvwxyz"), BackRef(0, 5),
              Text("abcdefghijklmnopqrstuvwxyz")}),
         100},
    };
    for (const Case& c : cases) {
        // A new recorder for each case makes each case's message count start at zero.
        RecordingMessageBox messages;
        Decoded d = Decode(c.stream, c.unpacked);
        EXPECT_FALSE(d.text) << c.name;
        EXPECT_EQ(d.result, kChunkBadStream) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, u"UnCompress() buffer error!");
        EXPECT_EQ(messages.shown[0].caption, u"");
        EXPECT_EQ(messages.shown[0].owner, MessageOwner::None);
    }
}

TEST(UnCompress, ReportsMissingInputAndMemory) {
    RecordingMessageBox messages;
    const std::uint8_t byte = 'a';
    int result = 0;
    // A null stream and a zero text length both give kChunkNoSource. Neither shows a message.
    EXPECT_FALSE(UnCompress(nullptr, 1, 1, &result));
    EXPECT_EQ(result, kChunkNoSource);
    result = 0;
    EXPECT_FALSE(UnCompress(&byte, 1, 0, &result));
    EXPECT_EQ(result, kChunkNoSource);

    result = 0;
    // Allocation failure is switched on with 1 only around this call and off again with 0, so
    // later calls allocate normally.
    InjectAllocationFailure(1);
    EXPECT_FALSE(UnCompress(&byte, 1, 1, &result));
    InjectAllocationFailure(0);
    EXPECT_EQ(result, kChunkUnloadable);

    EXPECT_FALSE(UnCompress(nullptr, 1, 1, nullptr));  // no result pointer: nothing stored
    EXPECT_TRUE(messages.shown.empty());
}

TEST(UnCompress, WideCopiesMatchByteCopiesForEveryShortDistanceAndLength) {
    // Long enough for the fast loop, with the reference at several offsets from the end so the
    // last bytes before the text length go through both loops.
    for (unsigned distance = 1; distance <= 17; ++distance) {
        for (unsigned count = 3; count <= 10; ++count) {
            for (unsigned tail = 0; tail <= 20; ++tail) {
                Bytes stream = Text("0123456789abcdefghijklmnopqrstuvwxyz");
                Bytes ref = BackRef(distance, count);
                stream.insert(stream.end(), ref.begin(), ref.end());
                for (unsigned t = 0; t < tail; ++t)
                    stream.push_back(static_cast<std::uint8_t>('A' + t));
                // The output length is the 36-byte prefix plus the copied bytes plus the tail
                // literals, so count 4 with tail 2 needs 42 bytes.
                std::size_t unpacked = 36 + count + tail;
                auto expected = ReferenceDecode(stream, unpacked);
                ASSERT_TRUE(expected);
                Decoded d = Decode(stream, static_cast<std::uint16_t>(unpacked));
                ASSERT_TRUE(d.text) << distance << "/" << count << "/" << tail;
                ASSERT_EQ(Bytes(d.text.get(), d.text.get() + unpacked), *expected)
                    << "distance " << distance << " count " << count << " tail " << tail;
            }
        }
    }
}

TEST(UnCompress, AgreesWithTheReferenceLoopOnRandomStreams) {
    RecordingMessageBox messages;
    // The fixed seed makes every round's stream reproducible, so a reported round number can be
    // run again.
    std::mt19937 random(20261213);
    int successes = 0, failures = 0;
    for (int round = 0; round < 20000; ++round) {
        // Streams biased toward valid tokens so that both outcomes are common.
        Bytes stream;
        // produced is only a rough count of the output so far, used to aim distances and pick text
        // lengths. A random byte adds nothing to it, and a back-reference adds 6, the middle of
        // its 3-to-10 range.
        std::size_t produced = 0;
        int tokens = 1 + static_cast<int>(random() % 200);
        for (int t = 0; t < tokens; ++t) {
            switch (random() % 5) {
                case 0:
                    stream.push_back(static_cast<std::uint8_t>(random()));
                    break;
                case 1: {
                    unsigned n = 1 + random() % 8;
                    stream.push_back(static_cast<std::uint8_t>(n));
                    for (unsigned k = 0; k < n; ++k)
                        stream.push_back(static_cast<std::uint8_t>(random()));
                    produced += n;
                    break;
                }
                case 2:
                    stream.push_back(static_cast<std::uint8_t>(0xC0 | random() % 64));
                    produced += 2;
                    break;
                default: {
                    // With nothing produced yet, the distance is 0 to 2, so these references can
                    // fail. Otherwise it runs from 1 to produced + 2, which can reach past the
                    // start.
                    unsigned distance = produced ? 1 + random() % (produced + 2) : random() % 3;
                    if (distance > 2047) distance = 2047;
                    Bytes ref = BackRef(distance, 3 + random() % 8);
                    stream.insert(stream.end(), ref.begin(), ref.end());
                    produced += 6;
                    break;
                }
            }
        }
        // In one round out of four the stream is cut at a random length, which may be zero; empty
        // streams are skipped.
        if (random() % 4 == 0) stream.resize(random() % (stream.size() + 1));  // truncated
        if (stream.empty()) continue;
        // The text length runs from 1 to produced + 19, so some rounds ask for more than the
        // stream can give and must fail.
        std::size_t unpacked = 1 + random() % (produced + 20);
        auto expected = ReferenceDecode(stream, unpacked);
        Decoded d = Decode(stream, static_cast<std::uint16_t>(unpacked));
        // UnCompress must succeed exactly when the reference succeeds, giving the same bytes and a
        // trailing NUL. Otherwise it must fail with kChunkBadStream.
        ASSERT_EQ(static_cast<bool>(d.text), expected.has_value()) << "round " << round;
        if (expected) {
            ++successes;
            ASSERT_EQ(Bytes(d.text.get(), d.text.get() + unpacked), *expected) << "round " << round;
            ASSERT_EQ(d.text[unpacked], 0);
        } else {
            ++failures;
            ASSERT_EQ(d.result, kChunkBadStream);
        }
    }
    // Both outcomes must have been exercised for the comparison to mean anything.
    EXPECT_GT(successes, 1000);
    EXPECT_GT(failures, 1000);
}

// A payload is a big-endian packed length and text length, followed by the stream. A payload of 4
// bytes, a packed length of 0, or one beyond the bytes after the header fails with
// kChunkBadHeader. A text length of 0 fails with kChunkNoSource.
TEST(UnpackChunk, ChecksTheStreamHeader) {
    RecordingMessageBox messages;
    struct Case {
        const char* name;
        Bytes payload;
        int code;  // 0: success
    };
    const Case cases[] = {
        {"payload length 4", {0, 1, 0, 1}, kChunkBadHeader},
        {"packed length 0", {0, 0, 0, 1, 'a'}, kChunkBadHeader},
        {"packed length beyond the payload", {0, 9, 0, 1, 'a'}, kChunkBadHeader},
        {"text length 0", {0, 1, 0, 0, 'a'}, kChunkNoSource},
        {"good", {0, 3, 0, 3, 'a', 'b', 'c', 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        int result = 0;
        ChunkText text =
            UnpackChunk(c.payload.data(), static_cast<std::uint16_t>(c.payload.size()), &result);
        EXPECT_EQ(static_cast<bool>(text), c.code == 0) << c.name;
        EXPECT_EQ(result, c.code) << c.name;
    }
}
