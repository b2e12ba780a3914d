/*
 * Replays each stored input through the harness its folder belongs to. The harnesses return
 * nothing, so an input passes when its call comes back without a crash, sanitizer report or other
 * failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Harnesses.h"

namespace fs = std::filesystem;

namespace {
// Every input a fuzzer once found failing is kept under fuzz/regressions/HARNESS/ and replayed here, under the
// sanitizers in CI, so that the fault it showed stays mended.
TEST(RegressionCorpusTest, EveryInputThatOnceFailedReadsCleanly) {
    struct Harness {
        const char* folder;
        void (*run)(const std::uint8_t*, std::size_t);
    };
    const Harness harnesses[] = {
        {"asset", Harnesses::Asset},
        {"prefs", Harnesses::Prefs},
        {"quillosave", Harnesses::Quillosave},
        {"datalist", Harnesses::DataList},
    };
    const fs::path root = fs::path(TUMBLELEG_SOURCE_DIR) / "fuzz" / "regressions";
    for (const Harness& harness : harnesses) {
        std::vector<fs::path> inputs;
        for (const auto& entry : fs::directory_iterator(root / harness.folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        // Directory order is unspecified; sorting makes runs repeatable.
        std::sort(inputs.begin(), inputs.end());
        // Without this, an emptied folder would pass having tested nothing.
        EXPECT_FALSE(inputs.empty()) << "no regression inputs for " << harness.folder;
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            std::ifstream in(input, std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            harness.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
    }
}
}  // namespace
