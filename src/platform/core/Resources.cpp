/*
 * Turns resource paths into live objects and keeps them in one process-wide cache. A request is
 * trimmed, looked up in the cache, matched to a prefab or asset file by suffix, parsed and built,
 * and the outcome is stored, null included. Loading can re-enter itself when a file refers to
 * others, so the paths in progress are tracked to stop cycles and overlong chains. Faults are
 * gathered as text lines, logged, and also collected for LoadEverything while it runs. SetRoot
 * empties the cache before it switches folders.
 */
#include "platform/core/Resources.h"

#include <algorithm>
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
#include "platform/io/BoundedJson.h"
#include "platform/io/DataFolder.h"

namespace {
// Registered during static initialization; UnloadAll can run at any time because the cache it
// clears is built on first use.
[[maybe_unused]] const bool c_CacheReset = ProcessReset::Register(ProcessReset::Layer::Platform, &Resources::UnloadAll);
}  // namespace

namespace fs = std::filesystem;

namespace {

constexpr std::string_view c_PrefabSuffix = ".prefab.json";
constexpr std::string_view c_AssetSuffix = ".asset.json";

struct Cache {
    fs::path root = "assets";
    // A null entry makes later requests return null at once, without reading the file or logging
    // its errors again, until UnloadAll.
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded;  // null: failed to load
    std::set<std::string, std::less<>> loading;                          // to catch reference cycles
    // Set only while LoadEverything loads its paths; it points at that call's local vector, so it
    // must be reset before the call returns.
    std::vector<std::string>* errorSink = nullptr;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Prefabs nest prefabs that nest prefabs: a chain longer than this is a mistake, and loading recurses along it.
constexpr size_t c_MaxReferenceChain = 32;

/// Whether a regular file is there; names too long, link loops and unreadable folders answer no.
bool IsFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Different spellings share one cache entry: "/WorldChunks/Start/" becomes "WorldChunks/Start".
// Dropping the leading slash also matters for joining, since appending an absolute path to the
// root would replace the root. Inner slashes stay.
std::string TrimSlashes(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(path);
}

// On failure `error` holds the reason and `out` is left untouched.
bool ReadJsonFile(const fs::path& file, Json& out, std::string& error) {
    std::string text;
    if (!DataFolder::ReadFile(file, text, error)) return false;
    std::optional<Json> json = BoundedJson::Parse<Json>(text, error);
    if (!json) return false;
    out = std::move(*json);
    return true;
}

// Builds one object from one file without touching the cache; LoadObject does the bookkeeping
// around it. Faults go to `errors` through the reader, and the result is null if the reader counts
// any of its own.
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
        // References inside the prefab are resolved only now, when the whole tree exists, so one
        // can point at an object built later than itself. An empty path means the root;
        // "Body/Wheel" is walked down from the root by Transform::Find.
        for (const auto& ref : reader.pendingRefs()) {
            Transform* target = ref.path.empty() ? (root ? root->transform() : nullptr)
                                                 : (root ? root->transform()->Find(ref.path) : nullptr);
            // Two separate faults can follow: the path finds no object, or the object has nothing
            // the field accepts. The slot is written only when both steps succeed.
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
        // For JSON that is not an object, end() stands for "no type", so the tests below must
        // compare against end() before they dereference.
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
    // One fault discards the whole object, so callers never receive a half-filled prefab or asset.
    return reader.OwnErrors(before) == 0 ? std::move(result) : nullptr;
}

}  // namespace

void Resources::SetRoot(fs::path assetsFolder) {
    // Comes before the root changes, or a path cached from the old folder would keep answering for
    // the new one.
    UnloadAll();
    TheCache().root = std::move(assetsFolder);
    if (IsFile(TheCache().root / (std::string(LayerSettings::c_ResourcePath) + std::string(c_AssetSuffix))))
        if (auto* layers = Load<LayerSettings>(LayerSettings::c_ResourcePath)) layers->Apply();
}

const fs::path& Resources::Root() { return TheCache().root; }

// The returned pointer is owned by the cache. A path with no file returns null without a log line
// and is not cached, so a file added later is found on the next request.
Object* Resources::LoadObject(std::string_view requested) {
    Cache& cache = TheCache();
    std::string path = TrimSlashes(requested);
    if (auto it = cache.loaded.find(path); it != cache.loaded.end()) return it->second.get();
    // If A refers to B and B back to A, the inner request for A finds it still loading and gets
    // null instead of recursing forever.
    if (cache.loading.count(path)) {
        Debug::LogError(fmt::format("{}: refers to itself through its references", path));
        return nullptr;
    }
    fs::path prefabFile = cache.root / (path + std::string(c_PrefabSuffix));
    fs::path assetFile = cache.root / (path + std::string(c_AssetSuffix));
    // When both files exist for one path, the prefab wins.
    bool prefab = IsFile(prefabFile);
    if (!prefab && !IsFile(assetFile)) return nullptr;
    // With 32 loads in progress the next nested one is refused. Nothing is cached for it, so the
    // same path can still load later through a shorter chain.
    if (cache.loading.size() >= c_MaxReferenceChain) {
        Debug::LogError(fmt::format("{}: reached through more than {} nested references", path, c_MaxReferenceChain));
        return nullptr;
    }

    cache.loading.insert(path);
    std::vector<std::string> errors;
    fs::path file = prefab ? prefabFile : assetFile;
    // Only the last part names the object: "WorldChunks/Start" gives "Start".
    std::string name = fs::path(path).filename().string();
    std::unique_ptr<Object> object;
    // Catching here also guarantees that the erase below runs; a path left in `loading` would be
    // reported as a cycle on every later request.
    try {
        object = LoadFile(file, file.string(), prefab, name, errors);
    } catch (const std::exception& fault) {  // a last guard: a content fault must never end the game
        errors.push_back(fmt::format("{}: cannot be loaded: {}", file.string(), fault.what()));
        object.reset();
    }
    cache.loading.erase(path);
    for (const std::string& error : errors) {
        Debug::LogError(error);
        if (cache.errorSink) cache.errorSink->push_back(error);
    }
    // Taken before the move, which leaves `object` null.
    Object* result = object.get();
    cache.loaded[path] = std::move(object);
    return result;
}

std::vector<std::string> Resources::AssetPaths(std::string_view folder) {
    std::vector<std::string> unreadable;
    return AssetPaths(folder, unreadable);
}

// Walks the tree with an explicit stack instead of recursion; the sort at the end makes the result
// independent of directory order. A folder that does not exist gives an empty list and no line in
// `unreadable`.
std::vector<std::string> Resources::AssetPaths(std::string_view folder, std::vector<std::string>& unreadable) {
    std::vector<std::string> paths;
    const fs::path& root = TheCache().root;
    std::error_code ec;
    const fs::path base = root / TrimSlashes(folder);
    if (!fs::is_directory(base, ec)) return paths;
    // Folders still to read; symbolic links to folders are not followed, so a link loop cannot trap the walk.
    std::vector<fs::path> pending{base};
    while (!pending.empty()) {
        const fs::path current = std::move(pending.back());
        pending.pop_back();
        fs::directory_iterator it(current, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            // Kept apart from `ec`, so an entry whose type cannot be read is skipped without
            // ending the rest of its folder.
            std::error_code typeError;
            const fs::file_status status = it->symlink_status(typeError);
            if (typeError) continue;
            if (fs::is_directory(status)) {
                pending.push_back(it->path());
                continue;
            }
            // A symbolic link counts when it leads to a regular file.
            if (!fs::is_regular_file(status) && !(fs::is_symlink(status) && it->is_regular_file(typeError))) continue;
            const std::string relative = it->path().lexically_relative(root).generic_string();
            // "WorldChunks/Start.prefab.json" has 29 characters; cutting the 12 of the suffix
            // leaves "WorldChunks/Start", the form LoadObject takes.
            for (std::string_view suffix : {c_PrefabSuffix, c_AssetSuffix})
                if (relative.size() > suffix.size() && relative.ends_with(suffix))
                    paths.push_back(relative.substr(0, relative.size() - suffix.size()));
        }
        // Paths found before the failure are kept, and the walk goes on with the remaining
        // folders.
        if (ec) unreadable.push_back(fmt::format("{}: folder cannot be read: {}", current.string(), ec.message()));
        ec.clear();
    }
    std::sort(paths.begin(), paths.end());
    std::sort(unreadable.begin(), unreadable.end());
    return paths;
}

std::vector<std::string> Resources::LoadEverything() {
    std::vector<std::string> errors;
    Cache& cache = TheCache();
    const std::vector<std::string> paths = AssetPaths("", errors);
    // AssetPaths only collects these lines, so they are logged here; the load errors that follow
    // are logged by LoadObject.
    for (const std::string& error : errors) Debug::LogError(error);
    cache.errorSink = &errors;
    // A path already cached, even as a failure, adds no lines to the result.
    for (const std::string& path : paths) LoadObject(path);
    cache.errorSink = nullptr;
    return errors;
}

// Raw pointers handed out by LoadObject dangle after this. The root folder is kept, so the same
// paths can be loaded again.
void Resources::UnloadAll() { TheCache().loaded.clear(); }
