#include "content/decompress.h"

#include <bit>
#include <cstring>

#include "core/message_box.h"
#include "core/ui_text.h"

// The literal test reads eight stream bytes as one word, the first byte in its low bits.
static_assert(std::endian::native == std::endian::little);

namespace {

void StoreResult(int* result, int code) {
    if (result) *result = code;
}

inline void Copy8(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, 8);
}

// The longest token: a literal run reads 9 stream bytes; a back-reference writes 10 bytes, and
// the fast loop stores up to 16 bytes from the token's start (two 8-byte copies).
constexpr std::size_t kMaxTokenIn = 9;
constexpr std::size_t kMaxTokenOut = 10;
constexpr std::size_t kMaxTokenStore = 16;

struct Cursor {
    std::size_t in = 0;   // next stream byte
    std::size_t out = 0;  // next text byte
};

// How many of the 8 bytes in x, from the lowest, are plain literals (0x09-0x7F). A byte below 9
// or above 0x7F sets its top bit in the mask; a borrow can only mark bytes above the first such
// byte, so the lowest set bit is exact.
inline unsigned LeadingPlainLiterals(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    std::uint64_t stops = ((x - kOnes * 9) & ~x & kHigh) | (x & kHigh);
    return stops ? static_cast<unsigned>(__builtin_ctzll(stops)) / 8 : 8;
}

// Decodes tokens without per-byte bounds checks for as long as the remaining input and output
// guarantee that a whole batch of tokens stays inside both buffers. Returns false on a
// back-reference that reaches before the text's start (or has distance 0).
bool DecodeUnchecked(const std::uint8_t* src, std::size_t packed, std::uint8_t* dst,
                     std::size_t unpacked, Cursor& c) {
    const std::uint8_t* in = src + c.in;
    std::uint8_t* out = dst + c.out;
    const std::uint8_t* inEnd = src + packed;
    std::uint8_t* outEnd = dst + unpacked;
    for (;;) {
        if (std::size_t(outEnd - out) < kMaxTokenStore || std::size_t(inEnd - in) < kMaxTokenIn)
            break;
        // Each step uses at most kMaxTokenOut of the room and kMaxTokenIn of the input, so this
        // many steps can run before the room has to be measured again.
        std::size_t safeOut =
            std::size_t(outEnd - out - (kMaxTokenStore - kMaxTokenOut)) / kMaxTokenOut;
        std::size_t safeIn = std::size_t(inEnd - in) / kMaxTokenIn;
        for (std::size_t n = safeOut < safeIn ? safeOut : safeIn; n != 0; --n) {
            std::uint32_t b = *in;
            if (b < 0x80) {
                // Runs of plain literal bytes, the commonest token, are copied up to 8 at a time.
                std::uint64_t word;
                std::memcpy(&word, in, 8);
                unsigned literals = LeadingPlainLiterals(word);
                if (literals != 0) {
                    std::memcpy(out, &word, 8);
                    in += literals;
                    out += literals;
                    continue;
                }
                ++in;
                if (b == 0) {
                    *out++ = 0;
                } else {  // 1-8: that many bytes copied as they stand
                    Copy8(out, in);
                    out += b;
                    in += b;
                }
            } else if (b >= 0xC0) {  // a space and a byte 0x40-0x7F
                ++in;
                out[0] = ' ';
                out[1] = static_cast<std::uint8_t>(b ^ 0x80);
                out += 2;
            } else {  // back-reference: 11-bit distance, length 3-10
                std::uint32_t w = b << 8 | in[1];
                in += 2;
                std::size_t distance = (w >> 3) & 0x7FF;
                std::size_t count = (w & 7) + 3;
                if (distance - 1 >= std::size_t(out - dst)) {  // distance 0 wraps to a huge value
                    c.in = in - src;
                    c.out = out - dst;
                    return false;
                }
                const std::uint8_t* from = out - distance;
                if (distance >= 8) {
                    // Each 8-byte copy reads bytes written before it starts, which is what the
                    // byte-by-byte copy of an overlapping reference would read.
                    Copy8(out, from);
                    Copy8(out + 8, from + 8);
                } else {
                    for (std::size_t k = 0; k < count; ++k) out[k] = from[k];
                }
                out += count;
            }
        }
    }
    c.in = in - src;
    c.out = out - dst;
    return true;
}

// Decodes the rest one byte at a time, checking every read and write.
bool DecodeChecked(const std::uint8_t* src, std::size_t packed, std::uint8_t* dst,
                   std::size_t unpacked, Cursor& c) {
    std::size_t i = c.in, o = c.out;
    while (o < unpacked && i < packed) {
        std::uint32_t b = src[i++];
        if (b >= 1 && b <= 8) {
            std::size_t n = b < unpacked - o ? b : unpacked - o;
            if (n > packed - i) return false;  // the run reaches past the packed bytes
            std::memcpy(dst + o, src + i, n);
            o += n;
            i += n;
        } else if (b < 0x80) {
            dst[o++] = static_cast<std::uint8_t>(b);
        } else if (b < 0xC0) {
            if (i == packed) return false;  // the second byte is missing
            std::uint32_t w = b << 8 | src[i++];
            std::size_t distance = (w >> 3) & 0x7FF;
            std::size_t count = (w & 7) + 3;
            if (distance - 1 >= o) return false;
            if (count > unpacked - o) count = unpacked - o;
            for (std::size_t k = 0; k < count; ++k, ++o) dst[o] = dst[o - distance];
        } else {
            dst[o++] = ' ';
            if (o < unpacked) dst[o++] = static_cast<std::uint8_t>(b ^ 0x80);
        }
    }
    c.in = i;
    c.out = o;
    return o == unpacked;
}

}  // namespace

ChunkText UnCompress(const std::uint8_t* source, std::uint16_t packedLength,
                     std::uint16_t unpackedLength, int* result) {
    if (!source || unpackedLength == 0) {
        StoreResult(result, kChunkNoSource);
        return nullptr;
    }
    ChunkText text = TryAllocateArray<std::uint8_t>(std::size_t{unpackedLength} + 2);
    if (!text) {
        StoreResult(result, kChunkUnloadable);
        return nullptr;
    }
    Cursor cursor;
    bool ok = DecodeUnchecked(source, packedLength, text.get(), unpackedLength, cursor) &&
              DecodeChecked(source, packedLength, text.get(), unpackedLength, cursor);
    if (!ok) {
        text.reset();
        ShowMessageBox(UiText("Messages", "UnCompress() buffer error!"));
        StoreResult(result, kChunkBadStream);
        return nullptr;
    }
    text[unpackedLength] = 0;
    return text;
}

ChunkText UnpackChunk(const std::uint8_t* payload, std::uint16_t payloadLength, int* result,
                      std::size_t* textLength) {
    constexpr std::uint16_t kStreamHeader = 4;  // packed length P, text length U
    if (payloadLength < kStreamHeader + 1) {
        StoreResult(result, kChunkBadHeader);
        return nullptr;
    }
    auto packed = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
    auto unpacked = static_cast<std::uint16_t>(payload[2] << 8 | payload[3]);
    // A packed length beyond the payload would make the decoder read past the chunk.
    if (packed == 0 || packed > payloadLength - kStreamHeader) {
        StoreResult(result, kChunkBadHeader);
        return nullptr;
    }
    ChunkText text = UnCompress(payload + kStreamHeader, packed, unpacked, result);
    if (text && textLength) *textLength = unpacked;
    return text;
}
