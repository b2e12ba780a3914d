#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"

/// Base of data assets: records loaded from `*.asset.json`, shared by everything that loads them.
class ScriptableObject : public Object {
public:
    template <class T> static std::unique_ptr<T> CreateInstance() { return std::make_unique<T>(); }
};

/// A data-asset type that can be loaded by its class name.
struct AssetType {
    std::string name;
    std::unique_ptr<ScriptableObject> (*create)();

    static const AssetType* Find(const std::string& name);
    static void Register(const AssetType& type);
};

/// Makes a data-asset type loadable from `*.asset.json` by its class name.
#define REGISTER_ASSET(T)                                                                                             \
    namespace {                                                                                                       \
    const bool s_RegisteredAsset##T =                                                                                 \
        (AssetType::Register(                                                                                         \
             AssetType{detail::DemangledName(typeid(T)), [] { return std::unique_ptr<ScriptableObject>(new T()); }}), \
         true);                                                                                                       \
    }
