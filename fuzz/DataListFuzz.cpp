/*
 * Passes libFuzzer's bytes to the list harness, which aborts on faults.
 */
#include "Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harnesses::DataList(data, size);
    return 0;
}
