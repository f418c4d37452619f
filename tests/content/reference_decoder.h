#pragma once
// The plain decoding loop, one byte at a time with every read checked, that the program's
// decoder must match byte for byte (or fail where it fails).

#include <cstdint>
#include <optional>
#include <vector>

inline std::optional<std::vector<std::uint8_t>> ReferenceDecode(const std::vector<std::uint8_t>& in,
                                                                std::size_t unpacked) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (out.size() < unpacked && i < in.size()) {
        std::uint8_t b = in[i++];
        if (b >= 1 && b <= 8) {
            for (int k = 0; k < b && out.size() < unpacked; ++k) {
                if (i >= in.size()) return std::nullopt;
                out.push_back(in[i++]);
            }
        } else if (b < 0x80) {
            out.push_back(b);
        } else if (b < 0xC0) {
            if (i >= in.size()) return std::nullopt;
            unsigned w = b << 8 | in[i++];
            std::size_t distance = (w >> 3) & 0x7FF, count = (w & 7) + 3;
            if (distance == 0 || distance > out.size()) return std::nullopt;
            for (std::size_t k = 0; k < count && out.size() < unpacked; ++k)
                out.push_back(out[out.size() - distance]);
        } else {
            out.push_back(' ');
            if (out.size() < unpacked) out.push_back(b ^ 0x80);
        }
    }
    if (out.size() != unpacked) return std::nullopt;
    return out;
}
