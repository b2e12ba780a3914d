#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Archive.h"
#include "platform/core/Object.h"

using Json = nlohmann::json;

/// Whether value is an array of one of those sizes holding only numbers (only integers, when asked).
/// The integer a JSON number stands for exactly (3 and 3.0 alike), or none.
std::optional<int> WholeNumber(const Json& value);
bool IsNumberArray(const Json& value, std::initializer_list<size_t> sizes, bool integers = false);

/// Reads serialized fields from JSON, collecting every fault with its JSON path.
class JsonReader final : public Archive {
public:
    struct PendingRef {
        std::shared_ptr<ObjectLife>* slot;
        Object* (*accept)(Object*);
        std::string path;  // inside the prefab, without the leading '#'
        std::string jsonPath;
    };

    JsonReader(std::string file, std::vector<std::string>& errors) : m_File(std::move(file)), m_Errors(errors) {}

    /// Records a fault as "file: /json/path: message".
    void Error(const std::string& jsonPath, const std::string& message);
    /// A reference to another asset that is missing or failed to load: the field stays empty and the file
    /// still loads, so that one broken colour file does not take every racer and the roster with it.
    void ReferenceError(const std::string& jsonPath, const std::string& message);
    /// Errors of the file itself, those that make it fail to load.
    size_t OwnErrors(size_t before) const { return m_Errors.size() - before - m_ReferenceErrors; }

    /// Reads the fields of `object` from a JSON object whose other keys are `reserved`.
    void ReadObject(Object& object, const Json& node, const std::string& jsonPath,
                    std::initializer_list<std::string_view> reserved);

    /// The "#path" references read so far, for the prefab builder to resolve once the tree is built.
    std::vector<PendingRef>& pendingRefs() { return m_Pending; }

    bool BeginField(const char* name) override;
    void EndField() override;

    void Leaf(bool& value) override;
    void Leaf(int& value) override;
    void Leaf(float& value) override;
    void Leaf(std::string& value) override;
    void Leaf(Vector2& value) override;
    void Leaf(Vector3& value) override;
    void Leaf(Vector4& value) override;
    void Leaf(Vector2Int& value) override;
    void Leaf(Vector3Int& value) override;
    void Leaf(Quaternion& value) override;
    void Leaf(Color& value) override;
    void Leaf(AnimationCurve& value) override;
    void Leaf(Gradient& value) override;
    void EnumLeaf(int& value, std::span<const std::string_view> names) override;
    void RefLeaf(std::shared_ptr<ObjectLife>& slot, Object* (*accept)(Object*), const char*) override;
    bool BeginArray(size_t& size) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override {}
    void BeginStruct() override;
    void EndStruct() override;
    void CheckRange(std::span<const double> values, FieldRange range) override;

    bool ReadColor(const Json& value, Color& color);

private:
    struct Frame {
        const Json* node;
        std::string path;
        std::set<std::string> used;
    };
    const Json& node() const { return *m_Stack.back().node; }
    const std::string& path() const { return m_Stack.back().path; }
    void Push(const Json& node, std::string path);
    void PopChecked();
    void CheckUnknown(const Frame& frame);
    void Expected(std::string_view what);
    /// Reads an array of exactly `count` numbers (integers, for int) into out.
    template <class T> bool Numbers(T* out, size_t count);

    std::string m_File;
    std::vector<std::string>& m_Errors;
    std::vector<Frame> m_Stack;
    std::vector<PendingRef> m_Pending;
    size_t m_ReferenceErrors = 0;
};
