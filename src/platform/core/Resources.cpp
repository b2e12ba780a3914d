#include "platform/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/PrefabBuilder.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/ScriptableObject.h"
#include "platform/core/Transform.h"

namespace {
[[maybe_unused]] const bool c_CacheReset = ProcessReset::Register(ProcessReset::Layer::Platform, &Resources::UnloadAll);
}  // namespace

namespace fs = std::filesystem;

namespace {

constexpr std::string_view c_PrefabSuffix = ".prefab.json";
constexpr std::string_view c_AssetSuffix = ".asset.json";

struct Cache {
    fs::path root = "assets";
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded;  // null: failed to load
    std::set<std::string, std::less<>> loading;                          // to catch reference cycles
    std::vector<std::string>* errorSink = nullptr;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string TrimSlashes(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(path);
}

bool ReadJsonFile(const fs::path& file, Json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    try {
        out = Json::parse(in);
        return true;
    } catch (const Json::exception& e) {  // syntax, and numbers too large for a double
        error = e.what();
        return false;
    }
}

std::unique_ptr<Object> LoadFile(const fs::path& file, const std::string& displayName, bool prefab,
                                 const std::string& name, std::vector<std::string>& errors) {
    JsonReader reader(displayName, errors);
    Json json;
    std::string error;
    if (!ReadJsonFile(file, json, error)) {
        reader.Error("", "malformed JSON: " + error);
        return nullptr;
    }
    size_t before = errors.size();
    std::unique_ptr<Object> result;
    if (prefab) {
        PrefabBuilder builder(reader);
        std::unique_ptr<GameObject> root = builder.Build(json, "", name);
        for (const auto& ref : reader.pendingRefs()) {
            Transform* target = ref.path.empty() ? (root ? root->transform() : nullptr)
                                                 : (root ? root->transform()->Find(ref.path) : nullptr);
            Object* fit = target ? ref.accept(target->gameObject()) : nullptr;
            if (!target)
                reader.Error(ref.jsonPath, fmt::format("no object '#{}' in this prefab", ref.path));
            else if (!fit)
                reader.Error(ref.jsonPath, fmt::format("object '#{}' has no component of the field's type", ref.path));
            else
                *ref.slot = fit->Life();
        }
        result = std::move(root);
    } else {
        auto type = json.is_object() ? json.find("type") : json.end();
        const AssetType* assetType =
            type != json.end() && type->is_string() ? AssetType::Find(type->get<std::string>()) : nullptr;
        if (type == json.end() || !type->is_string()) {
            reader.Error("", "expected an object with a \"type\"");
        } else if (!assetType) {
            reader.Error("/type", fmt::format("unknown asset type '{}'", type->get<std::string>()));
        } else {
            std::unique_ptr<ScriptableObject> asset = assetType->create();
            asset->SetName(name);
            reader.ReadObject(*asset, json, "", {"type"});
            result = std::move(asset);
        }
    }
    return reader.OwnErrors(before) == 0 ? std::move(result) : nullptr;
}

}  // namespace

void Resources::SetRoot(fs::path assetsFolder) {
    UnloadAll();
    TheCache().root = std::move(assetsFolder);
    if (fs::exists(TheCache().root / (std::string(LayerSettings::c_ResourcePath) + std::string(c_AssetSuffix))))
        if (auto* layers = Load<LayerSettings>(LayerSettings::c_ResourcePath)) layers->Apply();
}

const fs::path& Resources::Root() { return TheCache().root; }

Object* Resources::LoadObject(std::string_view requested) {
    Cache& cache = TheCache();
    std::string path = TrimSlashes(requested);
    if (auto it = cache.loaded.find(path); it != cache.loaded.end()) return it->second.get();
    if (cache.loading.count(path)) {
        Debug::LogError(fmt::format("{}: refers to itself through its references", path));
        return nullptr;
    }
    fs::path prefabFile = cache.root / (path + std::string(c_PrefabSuffix));
    fs::path assetFile = cache.root / (path + std::string(c_AssetSuffix));
    bool prefab = fs::exists(prefabFile);
    if (!prefab && !fs::exists(assetFile)) return nullptr;

    cache.loading.insert(path);
    std::vector<std::string> errors;
    fs::path file = prefab ? prefabFile : assetFile;
    std::string name = fs::path(path).filename().string();
    std::unique_ptr<Object> object = LoadFile(file, file.string(), prefab, name, errors);
    cache.loading.erase(path);
    for (const std::string& error : errors) {
        Debug::LogError(error);
        if (cache.errorSink) cache.errorSink->push_back(error);
    }
    Object* result = object.get();
    cache.loaded[path] = std::move(object);
    return result;
}

std::vector<std::string> Resources::AssetPaths(std::string_view folder) {
    std::vector<std::string> paths;
    fs::path base = TheCache().root / TrimSlashes(folder);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return paths;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string relative = fs::relative(it->path(), TheCache().root).generic_string();
        for (std::string_view suffix : {c_PrefabSuffix, c_AssetSuffix})
            if (relative.size() > suffix.size() && relative.ends_with(suffix))
                paths.push_back(relative.substr(0, relative.size() - suffix.size()));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> Resources::LoadEverything() {
    std::vector<std::string> errors;
    Cache& cache = TheCache();
    cache.errorSink = &errors;
    for (const std::string& path : AssetPaths("")) LoadObject(path);
    cache.errorSink = nullptr;
    return errors;
}

void Resources::UnloadAll() { TheCache().loaded.clear(); }
