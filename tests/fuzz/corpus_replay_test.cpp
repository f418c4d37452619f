// Every file of each fuzz target's seed corpus through that target. A target aborts on a fault,
// which fails the test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

int Replay(const char* folder, Target target) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FUZZ_CORPUS_DIR) / folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(target(bytes.data(), bytes.size()), 0) << entry.path();
        ++files;
    }
    return files;
}

TEST(FuzzCorpus, EverySeedPassesItsTarget) {
    const struct {
        const char* folder;
        Target target;
    } targets[] = {{"uncompress", FuzzUnCompress},
                   {"layout", FuzzLayoutPaint},
                   {"settings", FuzzSettingsReaders}};
    for (const auto& t : targets) EXPECT_GE(Replay(t.folder, t.target), 3) << t.folder;
}

}  // namespace
