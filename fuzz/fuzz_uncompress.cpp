#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/decompress.h"
#include "core/message_box.h"
#include "fuzz_targets.h"
#include "reference_decoder.h"

namespace {

// The decoder reports a bad stream in a message box; here that is expected and silent.
class SilentBoxes : public MessageBoxService {
  public:
    MessageAnswer Show(const std::u16string&, const std::u16string&, MessageIcon, MessageOwner,
                       MessageButtons) override {
        return MessageAnswer::Ok;
    }
};

}  // namespace

// Input: two bytes of text length U (big-endian), then the packed stream.
int FuzzUnCompress(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size - 2 > 0xFFFF) return 0;
    static SilentBoxes boxes;
    SetMessageBoxService(&boxes);
    const auto unpacked = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    // The stream in a buffer of exactly its size, so a read past it is caught.
    const std::vector<std::uint8_t> stream(data + 2, data + size);
    const auto packed = static_cast<std::uint16_t>(stream.size());

    int result = 0;
    const ChunkText text = UnCompress(stream.data(), packed, unpacked, &result);
    SetMessageBoxService(nullptr);
    const auto expected = unpacked == 0 ? std::nullopt : ReferenceDecode(stream, unpacked);
    if (static_cast<bool>(text) != expected.has_value()) std::abort();
    if (!text) return 0;
    if (std::memcmp(text.get(), expected->data(), unpacked) != 0) std::abort();
    if (text[unpacked] != 0) std::abort();
    return 0;
}
