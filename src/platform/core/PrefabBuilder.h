#pragma once
#include <memory>
#include <string>

#include "platform/core/JsonReader.h"

class GameObject;

/// Builds a prefab template from its JSON tree.
class PrefabBuilder {
public:
    /// Levels of children below a prefab's root; every later walk of the tree recurses once per level.
    static constexpr int c_MaxNesting = 32;

    explicit PrefabBuilder(JsonReader& reader) : m_Reader(reader) {}

    /// The object tree of a prefab node; faults go to the reader, and what cannot be built is left out.
    std::unique_ptr<GameObject> Build(const Json& node, const std::string& jsonPath, const std::string& defaultName);

private:
    std::unique_ptr<GameObject> Nested(const Json& prefab, const std::string& jsonPath);

    void Components(GameObject& object, const Json& list, const std::string& jsonPath);

    JsonReader& m_Reader;
    int m_Depth = 0;
};
