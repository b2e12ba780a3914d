#pragma once
#include <string>
#include <vector>

namespace QuilloPackages::Tool::Collectible {

/// The faults of the loaded collectible configs, one line each naming the list and the record: ids used twice,
/// labels, members, currencies and fallbacks that name nothing, a pack's amounts that do not pair with its
/// members. Needs the data store initialised.
std::vector<std::string> CheckCollectibleConfigs();

}  // namespace QuilloPackages::Tool::Collectible
