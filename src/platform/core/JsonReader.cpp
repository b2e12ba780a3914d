/*
 * Fills objects from JSON by letting their Visit call back into the reader. A stack of frames
 * follows the visit, each holding the current node, its path and the keys asked for so far; keys
 * left over when a frame is checked are reported as unknown. Problems are collected with file and
 * path instead of stopping the read, and a field whose value does not fit is left as it was.
 * References into the same prefab are only queued here, since their targets may not exist yet.
 */
#include "platform/core/JsonReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Resources.h"
#include "platform/math/Quat.h"

std::optional<int> WholeNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    // 3.0 is the integer 3; a fraction or a number beyond int is no integer.
    const double number = value.get<double>();
    // The range is tested before the conversion because casting a double beyond int is undefined.
    // 3.0 passes, while 3.5 and 3000000000 give no value.
    if (number < double(INT_MIN) || number > double(INT_MAX) || std::trunc(number) != number) return std::nullopt;
    if (value.is_number_integer() && value.get<std::int64_t>() != std::int64_t(number)) return std::nullopt;
    return int(number);
}

// With `integers` set, the elements must be written as integers: [1.0, 2] is refused here,
// although WholeNumber takes 1.0 for a single int field.
bool IsNumberArray(const Json& value, std::initializer_list<size_t> sizes, bool integers) {
    if (!value.is_array() || std::find(sizes.begin(), sizes.end(), value.size()) == sizes.end()) return false;
    return std::all_of(value.begin(), value.end(),
                       [integers](const Json& n) { return integers ? n.is_number_integer() : n.is_number(); });
}

void JsonReader::Error(const std::string& jsonPath, const std::string& message) {
    m_Errors.push_back(fmt::format("{}: {}: {}", m_File, jsonPath.empty() ? "/" : jsonPath, message));
}

// Recorded as an ordinary error and also counted separately, so missing references can be told
// apart from malformed data.
void JsonReader::ReferenceError(const std::string& jsonPath, const std::string& message) {
    Error(jsonPath, message);
    ++m_ReferenceErrors;
}

void JsonReader::ReadObject(Object& object, const Json& node, const std::string& jsonPath,
                            std::initializer_list<std::string_view> reserved) {
    Push(node, jsonPath);
    // Reserved keys belong to the caller, not to the object's fields; marking them as used keeps
    // PopChecked from reporting them.
    for (std::string_view key : reserved) m_Stack.back().used.insert(std::string(key));
    object.Visit(*this);
    PopChecked();
}

// Returns false without pushing when the key is absent, so the field keeps its value. EndField
// must be called only after a true result.
bool JsonReader::BeginField(const char* name) {
    Frame& top = m_Stack.back();
    if (!top.node->is_object()) return false;
    auto it = top.node->find(name);
    if (it == top.node->end()) return false;
    top.used.insert(name);
    Push(*it, top.path + "/" + name);
    return true;
}

// Pops without looking for unknown keys; for struct fields EndStruct has already done that.
void JsonReader::EndField() { m_Stack.pop_back(); }

void JsonReader::Leaf(bool& value) {
    if (node().is_boolean())
        value = node().get<bool>();
    else
        Expected("true or false");
}

void JsonReader::Leaf(int& value) {
    if (const std::optional<int> whole = WholeNumber(node()))
        value = *whole;
    else
        Expected("an integer");
}

void JsonReader::Leaf(float& value) {
    if (node().is_number())
        value = node().get<float>();
    else
        Expected("a number");
}

void JsonReader::Leaf(std::string& value) {
    if (node().is_string())
        value = node().get<std::string>();
    else
        Expected("a string");
}

// The vector overloads write through the address of x, relying on the components lying next to
// each other in memory.
void JsonReader::Leaf(Vector2& value) { Numbers(&value.x, 2); }

void JsonReader::Leaf(Vector3& value) { Numbers(&value.x, 3); }

void JsonReader::Leaf(Vector4& value) { Numbers(&value.x, 4); }

void JsonReader::Leaf(Vector2Int& value) { Numbers(&value.x, 2); }

void JsonReader::Leaf(Vector3Int& value) { Numbers(&value.x, 3); }

void JsonReader::Leaf(Quaternion& value) {
    if (node().is_array() && node().size() == 4) {
        float xyzw[4];
        // The file order is x, y, z, w but the constructor takes w first. Normalizing lets rounded
        // values in the file still give a unit rotation: [0, 0, 0, 2] becomes w = 1.
        if (Numbers(xyzw, 4)) value = glm::normalize(Quaternion(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
        return;
    }
    // Anything but a four-element array is read as three Euler angles.
    Vector3 euler;
    if (Numbers(&euler.x, 3)) value = Quat::Euler(euler);
}

void JsonReader::Leaf(Color& value) { ReadColor(node(), value); }

void JsonReader::Leaf(AnimationCurve& value) {
    // [[time, value], [time, value, inTangent, outTangent], ...]
    if (!node().is_array()) return Expected("an array of keys [time, value, inTangent, outTangent]");
    // Built aside and moved in at the end, so a bad key halfway through leaves the field's curve
    // untouched.
    AnimationCurve curve;
    for (const Json& key : node()) {
        if (!IsNumberArray(key, {2, 4})) return Expected("keys of 2 or 4 numbers");
        Keyframe frame{key[0].get<float>(), key[1].get<float>()};
        // A key of two numbers keeps the tangents a Keyframe starts with.
        if (key.size() == 4) {
            frame.inTangent = key[2].get<float>();
            frame.outTangent = key[3].get<float>();
        }
        curve.AddKey(frame);
    }
    value = std::move(curve);
}

void JsonReader::Leaf(Gradient& value) {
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
                // ReadColor has already reported the problem, so a second error is not added.
                if (!ReadColor(entry[0], color)) return;
                colorKeys.push_back({color, entry[1].get<float>()});
            } else if (entry[0].is_number()) {
                alphaKeys.push_back({entry[0].get<float>(), entry[1].get<float>()});
            } else {
                return Error(path() + "/" + key, "expected an alpha number");
            }
        }
    }
    // Reached only when every entry was valid. Either list may be missing, and the keys may come
    // in any order because the Gradient sorts them.
    value = Gradient(std::move(colorKeys), std::move(alphaKeys));
}

// A number is stored as it stands, without comparing it to the names. A name becomes its position
// in the list: with names A, B, C, "C" gives 2.
void JsonReader::EnumLeaf(int& value, std::span<const std::string_view> names) {
    if (const std::optional<int> whole = WholeNumber(node())) {
        value = *whole;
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

void JsonReader::RefLeaf(std::shared_ptr<ObjectLife>& slot, Object* (*accept)(Object*), const char*) {
    if (node().is_null()) {
        slot.reset();
        return;
    }
    if (!node().is_string()) return Expected("null, \"#path/in/prefab\" or a resource path");
    std::string text = node().get<std::string>();
    if (!text.empty() && text[0] == '#') {
        // The slot's address is kept, so the field must stay where it is until the queue is
        // resolved. "#Body/Arm" is queued as "Body/Arm", with the JSON path for later messages.
        m_Pending.push_back({&slot, accept, text.substr(1), path()});
        return;
    }
    Object* asset = Resources::LoadObject(text);
    if (!asset) return ReferenceError(path(), fmt::format("missing asset '{}'", text));
    // `accept` returns the object the field should hold, or null when the asset does not fit. The
    // slot takes the life of that result, which need not be the loaded asset itself.
    Object* fit = accept(asset);
    if (!fit) return Error(path(), fmt::format("asset '{}' is not of the field's type", text));
    slot = fit->Life();
}

// On false `size` is not written, so the caller must not go on to the elements.
bool JsonReader::BeginArray(size_t& size) {
    if (!node().is_array()) {
        Expected("an array");
        return false;
    }
    size = node().size();
    return true;
}

void JsonReader::BeginElement(size_t index) {
    const Json& array = node();
    Push(array[index], fmt::format("{}/{}", path(), index));
}

void JsonReader::EndElement() { m_Stack.pop_back(); }

// Works on the frame that BeginField or BeginElement pushed, and starts its list of used keys
// afresh. If the node is no object, this is the one error: each BeginField then returns false and
// CheckUnknown skips the frame.
void JsonReader::BeginStruct() {
    if (!node().is_object()) Expected("an object");
    m_Stack.back().used.clear();
}

void JsonReader::EndStruct() { CheckUnknown(m_Stack.back()); }

// Both bounds are inclusive, and NaN and infinities fail. It stops at the first bad value and only
// reports it; the values themselves are not changed.
void JsonReader::CheckRange(std::span<const double> values, FieldRange range) {
    for (double value : values)
        if (!std::isfinite(value) || value < range.min || value > range.max)
            return Error(path(), fmt::format("{:g} is outside the range {} to {}", value, range.min, range.max));
}

bool JsonReader::ReadColor(const Json& value, Color& color) {
    if (value.is_string()) {
        if (ColorUtility::TryParseHtmlString(value.get<std::string>(), color)) return true;
        Error(path(), fmt::format("'{}' is not a colour", value.get<std::string>()));
        return false;
    }
    if (IsNumberArray(value, {3, 4})) {
        // Three numbers mean an opaque colour: [1, 0, 0] becomes red with alpha 1.
        color = Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value.size() == 4 ? value[3].get<float>() : 1.f};
        return true;
    }
    Expected("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    return false;
}

// The frame points at the node rather than copying it, so the JSON document must outlive the
// frame.
void JsonReader::Push(const Json& node, std::string path) { m_Stack.push_back({&node, std::move(path), {}}); }

void JsonReader::PopChecked() {
    CheckUnknown(m_Stack.back());
    m_Stack.pop_back();
}

void JsonReader::CheckUnknown(const Frame& frame) {
    if (!frame.node->is_object()) return;
    for (const auto& [key, value] : frame.node->items())
        if (!frame.used.count(key)) Error(frame.path + "/" + key, "unknown field");
}

void JsonReader::Expected(std::string_view what) { Error(path(), fmt::format("expected {}", what)); }

template <class T> bool JsonReader::Numbers(T* out, size_t count) {
    constexpr bool integers = std::is_integral_v<T>;
    // The whole array is checked before the first write, so `out` receives either all `count`
    // values or none.
    if (!IsNumberArray(node(), {count}, integers)) {
        Expected(fmt::format("an array of {} {}", count, integers ? "integers" : "numbers"));
        return false;
    }
    for (size_t i = 0; i < count; ++i) out[i] = node()[i].get<T>();
    return true;
}
