// libFuzzer entry point of FuzzSettingsReaders.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzSettingsReaders(data, size);
}
