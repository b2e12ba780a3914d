#pragma once
#include <string>
#include <vector>

/// Loads the data store's shipped description and configs and returns every fault, one line each naming the
/// file or the record: load errors, unknown record types, references that name nothing, and a wallet whose
/// currency is no enabled collectible. Leaves the store as it found it (not initialised).
std::vector<std::string> CheckShippedDatabase();
