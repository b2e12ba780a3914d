#pragma once
#include <cstddef>
#include <cstdint>

/// The fuzzed readers, one entry per libFuzzer harness (fuzz/*Fuzz.cpp) and for the regression test that replays
/// the inputs that once failed (fuzz/regressions/NAME/). Each reads one input the way the game reads that kind of
/// file and checks that what it keeps survives a save and a second read unchanged; a fault aborts.
namespace Harnesses {
/// The input as a prefab and as a data asset of the assets folder.
void Asset(const std::uint8_t* data, std::size_t size);
/// The input as the preferences file.
void Prefs(const std::uint8_t* data, std::size_t size);
/// The input as one key's .quillosave file, read as each kind of value.
void Quillosave(const std::uint8_t* data, std::size_t size);
/// The input as a data store list, in JSON and in the binary form, read as each kind of progress record.
void DataList(const std::uint8_t* data, std::size_t size);
}  // namespace Harnesses
