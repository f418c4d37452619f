#include "display_order.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <cstdlib>
#include <memory>

namespace {

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

void AppendCluster(const CodeCluster& cluster, std::uint8_t base, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), cluster.points.begin(), cluster.points.end());
    out.push_back(base);
}

// A bracket (or other mirrored ASCII character) in a right-to-left run is shown as its mirror
// image, so the stored code is that of the mirror character.
std::uint8_t MirroredBase(const CodeCluster& cluster) {
    if (cluster.bidiChar != cluster.base) return cluster.base;
    const UChar32 mirror = u_charMirror(cluster.bidiChar);
    return mirror < 0x80 ? static_cast<std::uint8_t>(mirror) : cluster.base;
}

}  // namespace

std::vector<int> BidiOrder(std::span<const char16_t> baseChars, bool inverse,
                           std::vector<bool>* mirrored) {
    const auto length = static_cast<int32_t>(baseChars.size());
    if (mirrored) mirrored->assign(baseChars.size(), false);
    if (length == 0) return {};

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
    if (inverse) ubidi_setReorderingMode(bidi.get(), UBIDI_REORDER_INVERSE_LIKE_DIRECT);
    ubidi_setPara(bidi.get(), baseChars.data(), length, UBIDI_RTL, nullptr, &status);
    std::vector<int> order(baseChars.size());
    ubidi_getVisualMap(bidi.get(), order.data(), &status);
    if (U_FAILURE(status)) std::abort();  // only on a bad argument or out of memory

    if (mirrored) {
        for (std::size_t k = 0; k < order.size(); ++k) {
            (*mirrored)[k] = (ubidi_getLevelAt(bidi.get(), order[k]) & 1) != 0;
        }
    }
    return order;
}

std::vector<std::uint8_t> DisplayOrderCodes(std::span<const CodeCluster> clusters) {
    // One character per cluster: marks take the direction of their base, so leaving them out
    // does not change the result, and each cluster moves as a unit.
    std::vector<char16_t> baseChars;
    baseChars.reserve(clusters.size());
    for (const CodeCluster& cluster : clusters) baseChars.push_back(cluster.bidiChar);

    std::vector<bool> mirrored;
    const std::vector<int> order = BidiOrder(baseChars, false, &mirrored);
    std::vector<std::uint8_t> codes;
    codes.reserve(clusters.size() * 2);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const CodeCluster& cluster = clusters[order[k]];
        AppendCluster(cluster, mirrored[k] ? MirroredBase(cluster) : cluster.base, codes);
    }
    return codes;
}

std::vector<std::uint8_t> ReadingOrderCodes(std::span<const CodeCluster> clusters) {
    std::vector<std::uint8_t> codes;
    codes.reserve(clusters.size() * 2);
    for (const CodeCluster& cluster : clusters) AppendCluster(cluster, cluster.base, codes);
    return codes;
}
