#include <gtest/gtest.h>

#include "platform/core/ProcessReset.h"

namespace {
/// Every test starts from the process-wide state of a fresh start, whatever the test before it left behind;
/// the last one's leftovers (cached prefabs among them) go before the statics they use are destroyed at exit.
class ProcessResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ProcessReset::ResetAll(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { ProcessReset::ResetAll(); }
};

[[maybe_unused]] const bool c_Installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessResetListener);
    return true;
}();
}  // namespace
