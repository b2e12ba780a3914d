#include "platform/core/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/ScriptableObject.h"
#include "platform/math/Quat.h"

using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view c_PrefabSuffix = ".prefab.json";
constexpr std::string_view c_AssetSuffix = ".asset.json";
// Positions and scales beyond this are authoring slips: courses span a few kilometres at most.
constexpr double c_MaxCoordinate = 100000;

struct Cache {
    fs::path root = "assets";
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded;  // null: failed to load
    std::set<std::string, std::less<>> loading;                            // to catch reference cycles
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

/// Reads serialized fields from JSON, collecting every fault with its JSON path.
class JsonReader final : public Archive {
public:
    struct PendingRef {
        std::shared_ptr<ObjectLife>* slot;
        Object* (*accept)(Object*);
        std::string path;      // inside the prefab, without the leading '#'
        std::string jsonPath;
    };

    JsonReader(std::string file, std::vector<std::string>& errors) : m_File(std::move(file)), m_Errors(errors) {}

    void Error(const std::string& jsonPath, const std::string& message) {
        m_Errors.push_back(fmt::format("{}: {}: {}", m_File, jsonPath.empty() ? "/" : jsonPath, message));
    }
    /// A reference to another asset that is missing or failed to load: the field stays empty and the file
    /// still loads, so that one broken colour file does not take every racer and the roster with it.
    void ReferenceError(const std::string& jsonPath, const std::string& message) {
        Error(jsonPath, message);
        ++m_ReferenceErrors;
    }
    /// Errors of the file itself, those that make it fail to load.
    size_t OwnErrors(size_t before) const { return m_Errors.size() - before - m_ReferenceErrors; }

    /// Reads the fields of `object` from a JSON object whose other keys are `reserved`.
    void ReadObject(Object& object, const Json& node, const std::string& jsonPath,
                    std::initializer_list<std::string_view> reserved) {
        Push(node, jsonPath);
        for (std::string_view key : reserved) m_Stack.back().used.insert(std::string(key));
        object.Visit(*this);
        PopChecked();
    }

    std::vector<PendingRef>& pendingRefs() { return m_Pending; }

    bool BeginField(const char* name) override {
        Frame& top = m_Stack.back();
        if (!top.node->is_object()) return false;
        auto it = top.node->find(name);
        if (it == top.node->end()) return false;
        top.used.insert(name);
        Push(*it, top.path + "/" + name);
        return true;
    }
    void EndField() override { m_Stack.pop_back(); }

    void Leaf(bool& value) override {
        if (node().is_boolean()) value = node().get<bool>();
        else Expected("true or false");
    }
    void Leaf(int& value) override {
        if (node().is_number_integer()) value = node().get<int>();
        else Expected("an integer");
    }
    void Leaf(float& value) override {
        if (node().is_number()) value = node().get<float>();
        else Expected("a number");
    }
    void Leaf(std::string& value) override {
        if (node().is_string()) value = node().get<std::string>();
        else Expected("a string");
    }
    void Leaf(Vector2& value) override { Numbers(&value.x, 2); }
    void Leaf(Vector3& value) override { Numbers(&value.x, 3); }
    void Leaf(Vector4& value) override { Numbers(&value.x, 4); }
    void Leaf(Vector2Int& value) override { Integers(&value.x, 2); }
    void Leaf(Vector3Int& value) override { Integers(&value.x, 3); }
    void Leaf(Quaternion& value) override {
        if (node().is_array() && node().size() == 4) {
            float xyzw[4];
            if (Numbers(xyzw, 4)) value = glm::normalize(Quaternion(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
            return;
        }
        Vector3 euler;
        if (Numbers(&euler.x, 3)) value = Quat::Euler(euler);
    }
    void Leaf(Color& value) override { ReadColor(node(), value); }
    void Leaf(AnimationCurve& value) override {
        // [[time, value], [time, value, inTangent, outTangent], ...]
        if (!node().is_array()) return Expected("an array of keys [time, value, inTangent, outTangent]");
        AnimationCurve curve;
        for (const Json& key : node()) {
            if (!key.is_array() || (key.size() != 2 && key.size() != 4) ||
                !std::all_of(key.begin(), key.end(), [](const Json& n) { return n.is_number(); }))
                return Expected("keys of 2 or 4 numbers");
            Keyframe frame{key[0].get<float>(), key[1].get<float>()};
            if (key.size() == 4) {
                frame.inTangent = key[2].get<float>();
                frame.outTangent = key[3].get<float>();
            }
            curve.AddKey(frame);
        }
        value = std::move(curve);
    }
    void Leaf(Gradient& value) override {
        // {"colors": [[color, time], ...], "alphas": [[alpha, time], ...]}
        if (!node().is_object()) return Expected("an object with \"colors\" and \"alphas\"");
        std::vector<GradientColorKey> colorKeys;
        std::vector<GradientAlphaKey> alphaKeys;
        for (const auto& [key, list] : node().items()) {
            bool colors = key == "colors";
            if (!colors && key != "alphas") return Error(path() + "/" + key, "unknown field");
            if (!list.is_array()) return Error(path() + "/" + key, "expected an array");
            for (const Json& entry : list) {
                if (!entry.is_array() || entry.size() != 2 || !entry[1].is_number())
                    return Error(path() + "/" + key, "expected entries [value, time]");
                if (colors) {
                    Color color;
                    if (!ReadColor(entry[0], color)) return;
                    colorKeys.push_back({color, entry[1].get<float>()});
                } else if (entry[0].is_number()) {
                    alphaKeys.push_back({entry[0].get<float>(), entry[1].get<float>()});
                } else {
                    return Error(path() + "/" + key, "expected an alpha number");
                }
            }
        }
        value = Gradient(std::move(colorKeys), std::move(alphaKeys));
    }
    void EnumLeaf(int& value, std::span<const std::string_view> names) override {
        if (node().is_number_integer()) {
            value = node().get<int>();
            return;
        }
        if (node().is_string()) {
            auto it = std::find(names.begin(), names.end(), node().get<std::string>());
            if (it != names.end()) {
                value = int(it - names.begin());
                return;
            }
            return Error(path(), fmt::format("unknown value '{}'", node().get<std::string>()));
        }
        Expected(names.empty() ? "an integer" : "a name or an integer");
    }
    void RefLeaf(std::shared_ptr<ObjectLife>& slot, Object* (*accept)(Object*), const char*) override {
        if (node().is_null()) {
            slot.reset();
            return;
        }
        if (!node().is_string()) return Expected("null, \"#path/in/prefab\" or a resource path");
        std::string text = node().get<std::string>();
        if (!text.empty() && text[0] == '#') {
            m_Pending.push_back({&slot, accept, text.substr(1), path()});
            return;
        }
        Object* asset = Resources::LoadObject(text);
        if (!asset) return ReferenceError(path(), fmt::format("missing asset '{}'", text));
        Object* fit = accept(asset);
        if (!fit) return Error(path(), fmt::format("asset '{}' is not of the field's type", text));
        slot = fit->Life();
    }
    bool BeginArray(size_t& size) override {
        if (!node().is_array()) {
            Expected("an array");
            return false;
        }
        size = node().size();
        return true;
    }
    void BeginElement(size_t index) override {
        const Json& array = node();
        Push(array[index], fmt::format("{}/{}", path(), index));
    }
    void EndElement() override { m_Stack.pop_back(); }
    void EndArray() override {}
    void BeginStruct() override {
        if (!node().is_object()) Expected("an object");
        m_Stack.back().used.clear();
    }
    void EndStruct() override { CheckUnknown(m_Stack.back()); }
    void CheckRange(std::span<const double> values, FieldRange range) override {
        for (double value : values)
            if (!std::isfinite(value) || value < range.min || value > range.max)
                return Error(path(), fmt::format("{:g} is outside the range {} to {}", value, range.min, range.max));
    }

    bool ReadColor(const Json& value, Color& color) {
        if (value.is_string()) {
            if (ColorUtility::TryParseHtmlString(value.get<std::string>(), color)) return true;
            Error(path(), fmt::format("'{}' is not a colour", value.get<std::string>()));
            return false;
        }
        if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
            std::all_of(value.begin(), value.end(), [](const Json& n) { return n.is_number(); })) {
            color = Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                          value.size() == 4 ? value[3].get<float>() : 1.f};
            return true;
        }
        Expected("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        return false;
    }

    const std::string& file() const { return m_File; }

private:
    struct Frame {
        const Json* node;
        std::string path;
        std::set<std::string> used;
    };
    const Json& node() const { return *m_Stack.back().node; }
    const std::string& path() const { return m_Stack.back().path; }
    void Push(const Json& node, std::string path) { m_Stack.push_back({&node, std::move(path), {}}); }
    void PopChecked() {
        CheckUnknown(m_Stack.back());
        m_Stack.pop_back();
    }
    void CheckUnknown(const Frame& frame) {
        if (!frame.node->is_object()) return;
        for (const auto& [key, value] : frame.node->items())
            if (!frame.used.count(key)) Error(frame.path + "/" + key, "unknown field");
    }
    void Expected(std::string_view what) { Error(path(), fmt::format("expected {}", what)); }
    template <class T> bool Numbers(T* out, size_t count) {
        if (!node().is_array() || node().size() != count ||
            !std::all_of(node().begin(), node().end(), [](const Json& n) { return n.is_number(); })) {
            Expected(fmt::format("an array of {} numbers", count));
            return false;
        }
        for (size_t i = 0; i < count; ++i) out[i] = node()[i].get<T>();
        return true;
    }
    bool Integers(int* out, size_t count) {
        if (!node().is_array() || node().size() != count ||
            !std::all_of(node().begin(), node().end(), [](const Json& n) { return n.is_number_integer(); })) {
            Expected(fmt::format("an array of {} integers", count));
            return false;
        }
        for (size_t i = 0; i < count; ++i) out[i] = node()[i].get<int>();
        return true;
    }

    std::string m_File;
    std::vector<std::string>& m_Errors;
    std::vector<Frame> m_Stack;
    std::vector<PendingRef> m_Pending;
    size_t m_ReferenceErrors = 0;
};

/// Builds a prefab template from its JSON tree.
class PrefabBuilder {
public:
    explicit PrefabBuilder(JsonReader& reader) : m_Reader(reader) {}

    std::unique_ptr<GameObject> Build(const Json& node, const std::string& jsonPath, const std::string& defaultName) {
        if (!node.is_object()) {
            m_Reader.Error(jsonPath, "expected an object");
            return nullptr;
        }
        std::unique_ptr<GameObject> object;
        if (auto nested = node.find("prefab"); nested != node.end()) {
            object = Nested(*nested, jsonPath);
            if (!object) return nullptr;
        } else {
            object = GameObject::CreateDetached(node.value("name", defaultName));
        }
        for (const auto& [key, value] : node.items()) {
            std::string at = jsonPath + "/" + key;
            if (key == "prefab") continue;
            if (key == "name") {
                if (value.is_string()) object->SetName(value.get<std::string>());
                else m_Reader.Error(at, "expected a string");
            } else if (key == "active") {
                if (value.is_boolean()) object->SetActive(value.get<bool>());
                else m_Reader.Error(at, "expected true or false");
            } else if (key == "tag") {
                if (value.is_string()) object->SetTag(value.get<std::string>());
                else m_Reader.Error(at, "expected a string");
            } else if (key == "layer") {
                int layer = value.is_string() ? LayerMask::NameToLayer(value.get<std::string>()) : -1;
                if (layer >= 0) object->SetLayer(layer);
                else m_Reader.Error(at, fmt::format("unknown layer {}", value.dump()));
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vector3 v;
                if (!Vector(value, v)) {
                    m_Reader.Error(at, fmt::format("expected an array of 3 numbers from {} to {}", -c_MaxCoordinate,
                                                   c_MaxCoordinate));
                    continue;
                }
                Transform* t = object->transform();
                if (key == "position") t->SetLocalPosition(v);
                else if (key == "rotation") t->SetLocalRotation(Quat::Euler(v));
                else t->SetLocalScale(v);
            } else if (key == "components" && !node.contains("prefab")) {
                Components(*object, value, at);
            } else if (key == "children" && !node.contains("prefab")) {
                if (!value.is_array()) {
                    m_Reader.Error(at, "expected an array");
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i)
                    if (auto child = Build(value[i], fmt::format("{}/{}", at, i), "GameObject"))
                        Engine::Attach(std::move(child), object.get());
            } else {
                m_Reader.Error(at, "unknown field");
            }
        }
        return object;
    }

private:
    /// False for anything but 3 numbers within the world's reach.
    static bool Vector(const Json& value, Vector3& out) {
        auto sensible = [](const Json& n) {
            return n.is_number() && std::isfinite(n.get<double>()) && std::abs(n.get<double>()) <= c_MaxCoordinate;
        };
        if (!value.is_array() || value.size() != 3 || !std::all_of(value.begin(), value.end(), sensible))
            return false;
        out = Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
        return true;
    }

    std::unique_ptr<GameObject> Nested(const Json& prefab, const std::string& jsonPath) {
        if (!prefab.is_string()) {
            m_Reader.Error(jsonPath + "/prefab", "expected a resource path");
            return nullptr;
        }
        auto* source = dynamic_cast<GameObject*>(Resources::LoadObject(prefab.get<std::string>()));
        if (!source) {
            m_Reader.Error(jsonPath + "/prefab", fmt::format("missing prefab '{}'", prefab.get<std::string>()));
            return nullptr;
        }
        return CloneDetached(*source, false);
    }

    void Components(GameObject& object, const Json& list, const std::string& jsonPath) {
        if (!list.is_array()) return m_Reader.Error(jsonPath, "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            std::string at = fmt::format("{}/{}", jsonPath, i);
            auto type = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                m_Reader.Error(at, "expected an object with a \"type\"");
                continue;
            }
            const ComponentType* componentType = ComponentType::Find(type->get<std::string>());
            if (!componentType) {
                m_Reader.Error(at + "/type", fmt::format("unknown component type '{}'", type->get<std::string>()));
                continue;
            }
            Component* component = object.AddComponent(*componentType);
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                if (enabled->is_boolean()) component->SetEnabled(enabled->get<bool>());
                else m_Reader.Error(at + "/enabled", "expected true or false");
            }
            m_Reader.ReadObject(*component, entry, at, {"type", "enabled"});
        }
    }

    JsonReader& m_Reader;
};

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
