/*
 * Turns a prefab's JSON tree into detached game objects, reporting faults to the shared JsonReader
 * and carrying on where it can. Build makes the object of a node, fresh or through Nested as a
 * copy of another prefab, then applies the node's keys, passes its components to Components and
 * calls itself for its children. It returns null only when the node is not an object or its nested
 * prefab cannot be used; other faults leave out just the part concerned.
 */
#include "platform/core/PrefabBuilder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"

namespace {
// Positions and scales beyond this are authoring slips: courses span a few kilometres at most.
constexpr double c_MaxCoordinate = 100000;
}  // namespace

std::unique_ptr<GameObject> PrefabBuilder::Build(const Json& node, const std::string& jsonPath,
                                                 const std::string& defaultName) {
    if (!node.is_object()) {
        m_Reader.Error(jsonPath, "expected an object");
        return nullptr;
    }
    std::unique_ptr<GameObject> object;
    // Looked up ahead of the loop, because the object must exist before the other keys can be
    // applied to it. On a nested prefab those keys then override what the copy brought along.
    if (auto nested = node.find("prefab"); nested != node.end()) {
        object = Nested(*nested, jsonPath);
        // Without its prefab the whole node is dropped, children included; Nested has already
        // reported why.
        if (!object) return nullptr;
    } else {
        // A name that is not a string is reported below, with the other fields.
        const auto name = node.find("name");
        object = GameObject::CreateDetached(name != node.end() && name->is_string() ? name->get<std::string>()
                                                                                    : defaultName);
    }
    // nlohmann::json keeps object keys sorted, so they arrive in alphabetical order whatever the
    // file says: children are attached before the components of this object are added.
    for (const auto& [key, value] : node.items()) {
        std::string at = jsonPath + "/" + key;
        // Already handled above; without this line it would end up as an unknown field.
        if (key == "prefab") continue;
        if (key == "name") {
            if (value.is_string())
                object->SetName(value.get<std::string>());
            else
                m_Reader.Error(at, "expected a string");
        } else if (key == "active") {
            if (value.is_boolean())
                object->SetActive(value.get<bool>());
            else
                m_Reader.Error(at, "expected true or false");
        } else if (key == "tag") {
            if (value.is_string())
                object->SetTag(value.get<std::string>());
            else
                m_Reader.Error(at, "expected a string");
        } else if (key == "layer") {
            // A value that is not a string becomes −1, the same as a name no layer has, so one
            // test covers both. Layer 0 is valid.
            int layer = value.is_string() ? LayerMask::NameToLayer(value.get<std::string>()) : -1;
            if (layer >= 0)
                object->SetLayer(layer);
            else
                m_Reader.Error(at, fmt::format("unknown layer {}", value.dump()));
        } else if (key == "position" || key == "rotation" || key == "scale") {
            auto withinReach = [](const Json& n) {
                return std::isfinite(n.get<double>()) && std::abs(n.get<double>()) <= c_MaxCoordinate;
            };
            // IsNumberArray comes first, so withinReach converts nothing but numbers. The limit is
            // inclusive and holds for rotations too: 100000 passes, 100001 is reported and the
            // transform keeps its value.
            if (!IsNumberArray(value, {3}) || !std::all_of(value.begin(), value.end(), withinReach)) {
                m_Reader.Error(
                    at, fmt::format("expected an array of 3 numbers from {} to {}", -c_MaxCoordinate, c_MaxCoordinate));
                continue;
            }
            const Vector3 v(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
            Transform* t = object->transform();
            if (key == "position")
                t->SetLocalPosition(v);
            else if (key == "rotation")
                t->SetLocalRotation(Quat::Euler(v));
            else
                t->SetLocalScale(v);
        } else if (key == "components") {
            // On a nested prefab these come on top of the copy's own: a variant adds to its original.
            Components(*object, value, at);
        } else if (key == "children") {
            if (!value.is_array()) {
                m_Reader.Error(at, "expected an array");
                continue;
            }
            // m_Depth is 0 while the root's own children are read and grows by one per level.
            // Objects on level 32 are therefore still built, but a children array on one of them
            // is reported, even an empty one.
            if (m_Depth >= c_MaxNesting) {
                m_Reader.Error(at, fmt::format("objects nested deeper than {} levels", c_MaxNesting));
                continue;
            }
            ++m_Depth;
            // A child that cannot be built is skipped and its siblings still follow. The path
            // carries the index in the JSON array, which can then differ from the child's place
            // among those attached.
            for (size_t i = 0; i < value.size(); ++i)
                if (auto child = Build(value[i], fmt::format("{}/{}", at, i), "GameObject"))
                    Engine::Attach(std::move(child), object.get());
            --m_Depth;
        } else {
            m_Reader.Error(at, "unknown field");
        }
    }
    return object;
}

std::unique_ptr<GameObject> PrefabBuilder::Nested(const Json& prefab, const std::string& jsonPath) {
    if (!prefab.is_string()) {
        m_Reader.Error(jsonPath + "/prefab", "expected a resource path");
        return nullptr;
    }
    // The cast gives null both when nothing was loaded and when the asset is not a game object, so
    // both are reported as a missing prefab.
    auto* source = dynamic_cast<GameObject*>(Resources::LoadObject(prefab.get<std::string>()));
    if (!source) {
        m_Reader.Error(jsonPath + "/prefab", fmt::format("missing prefab '{}'", prefab.get<std::string>()));
        return nullptr;
    }
    // Build goes on to rename and change the result, so it gets a copy and the loaded source stays
    // as it was.
    return CloneDetached(*source, false);
}

void PrefabBuilder::Components(GameObject& object, const Json& list, const std::string& jsonPath) {
    if (!list.is_array()) return m_Reader.Error(jsonPath, "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string at = fmt::format("{}/{}", jsonPath, i);
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        // The tests run in this order so that type is dereferenced only once found: a bare string
        // fails the first, {} the second and {"type": 3} the third.
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            m_Reader.Error(at, "expected an object with a \"type\"");
            continue;
        }
        const ComponentType* componentType = ComponentType::Find(type->get<std::string>());
        if (!componentType) {
            m_Reader.Error(at + "/type", fmt::format("unknown component type '{}'", type->get<std::string>()));
            continue;
        }
        // Added before the rest of the entry is read, so a fault in "enabled" or in a field is
        // reported but the component stays on the object.
        Component* component = object.AddComponent(*componentType);
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (enabled->is_boolean())
                component->SetEnabled(enabled->get<bool>());
            else
                m_Reader.Error(at + "/enabled", "expected true or false");
        }
        // The two keys consumed here are passed as reserved, since they are not fields of the
        // component. Another key handled in this loop would have to join the list.
        m_Reader.ReadObject(*component, entry, at, {"type", "enabled"});
    }
}
