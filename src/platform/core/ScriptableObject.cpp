/*
 * Maps type names to factories; registering a name again replaces its entry.
 */
#include "platform/core/ScriptableObject.h"

#include <map>

namespace {
std::map<std::string, AssetType>& Registry() {
    // Built on first use, because REGISTER_ASSET runs during static initialisation.
    static std::map<std::string, AssetType> registry;
    return registry;
}
}  // namespace

const AssetType* AssetType::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

void AssetType::Register(const AssetType& type) { Registry().insert_or_assign(type.name, type); }
