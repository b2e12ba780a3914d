#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"

/// Loads prefabs (`*.prefab.json`: object trees) and data assets (`*.asset.json`) from the assets
/// folder by resource path ("WorldChunks/Start" for assets/WorldChunks/Start.prefab.json). Loaded
/// objects are cached and live until UnloadAll; a prefab is a template outside every scene, to be
/// instantiated. A file that fails to load logs one error per fault (file and JSON path) and loads as null.
class Resources {
public:
    /// The assets folder; also applies its "Settings/Layers" asset when present.
    static void SetRoot(std::filesystem::path assetsFolder);
    static const std::filesystem::path& Root();

    /// A prefab's root object or a data asset, or null.
    static Object* LoadObject(std::string_view path);
    /// Null when missing or not of that type; for a component type, the prefab root's component.
    template <class T> static T* Load(std::string_view path) {
        return static_cast<T*>(detail::AcceptRef<T>(LoadObject(path)));
    }
    /// Every asset of that type under the folder (and its subfolders), ordered by path.
    template <class T> static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> found;
        for (const std::string& path : AssetPaths(folder))
            if (Object* match = detail::AcceptRef<T>(LoadObject(path))) found.push_back(static_cast<T*>(match));
        return found;
    }
    /// Resource paths of every prefab and data asset under the folder, ordered by path.
    static std::vector<std::string> AssetPaths(std::string_view folder);
    /// The same; a line for every folder that could not be read is appended to unreadable.
    static std::vector<std::string> AssetPaths(std::string_view folder, std::vector<std::string>& unreadable);
    /// Loads every asset of the folder; returns the error lines, one for each folder that could not be read too.
    static std::vector<std::string> LoadEverything();
    /// Forgets every loaded object (prefab templates and assets are freed).
    static void UnloadAll();
};

/// A prefab or asset named by its resource path and loaded when first asked for, so that data naming many
/// templates (every chunk of the game, every theme's decor) costs only those a run uses. Archives read and write
/// `path`; an object given directly is used as it is.
template <class T> class LazyRef {
public:
    LazyRef() = default;
    LazyRef(T* object) : m_Loaded(object) {}

    /// Null when nothing is given, or the path names nothing of that type (tried again at the next ask).
    T* get() const {
        if (!m_Loaded && !path.empty()) m_Loaded = Resources::Load<T>(path);
        return m_Loaded;
    }
    operator T*() const { return get(); }

    /// The resource path, as the data names it.
    std::string path;

private:
    mutable Ref<T> m_Loaded;
};
