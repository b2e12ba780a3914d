#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gradient.h"
#include "platform/math/Types.h"

/// Every leaf type a serialized field may have; archives implement one overload per entry.
#define TL_ARCHIVE_LEAVES(X) \
    X(bool)                  \
    X(int)                   \
    X(float)                 \
    X(std::string)           \
    X(Vector2) X(Vector3) X(Vector4) X(Vector2Int) X(Vector3Int) X(Quaternion) X(Color) X(AnimationCurve) X(Gradient)

/// Optional names for an enumeration's members, so assets can spell them out.
/// Specialise with `static constexpr std::array<std::string_view, N> names{...}` in member order.
template <class E> struct EnumNames {};

/// The sensible values of a number field (each component of a vector), both ends included. Declared with the
/// field, so that an authored value outside them, or one that is not finite, is a load error naming the range
/// instead of a race that cannot be finished.
struct FieldRange {
    double min, max;
};

namespace detail {
inline std::array<double, 1> NumbersOf(int value) { return {double(value)}; }
inline std::array<double, 1> NumbersOf(float value) { return {double(value)}; }
inline std::array<double, 2> NumbersOf(const Vector2& value) { return {value.x, value.y}; }
inline std::array<double, 3> NumbersOf(const Vector3& value) { return {value.x, value.y, value.z}; }
inline std::array<double, 2> NumbersOf(const Vector2Int& value) { return {double(value.x), double(value.y)}; }
}  // namespace detail

/// Receives the serialized fields of an object, declared once in its `Visit(Archive&)`:
/// `archive.Field("m_Speed", m_Speed);`. Readers fill them, copiers copy them, writers read them.
class Archive {
public:
    virtual ~Archive() = default;

    template <class T> void Field(const char* name, T& value) {
        if (BeginField(name)) {
            Value(value);
            EndField();
        }
    }
    /// A number field with its sensible values: `archive.Field("m_Speed", m_Speed, {0, 100});`.
    template <class T> void Field(const char* name, T& value, FieldRange range) {
        if (BeginField(name)) {
            Value(value);
            const auto numbers = detail::NumbersOf(value);
            CheckRange(std::span<const double>(numbers), range);
            EndField();
        }
    }

    template <class T> void Value(T& value);

    // The primitive operations.
    virtual bool BeginField(const char* name) = 0;
    virtual void EndField() = 0;
#define TL_DECLARE_LEAF(T) virtual void Leaf(T& value) = 0;
    TL_ARCHIVE_LEAVES(TL_DECLARE_LEAF)
#undef TL_DECLARE_LEAF
    /// `names` is empty when the enumeration has none; the value is then an integer.
    virtual void EnumLeaf(int& value, std::span<const std::string_view> names) = 0;
    /// `accept` turns whatever a reference names (a game object, a component, an asset) into an
    /// object of the field's type, or null when it does not fit.
    virtual void RefLeaf(std::shared_ptr<ObjectLife>& slot, Object* (*accept)(Object*), const char* typeName) = 0;
    /// Returns false to leave the array as it is; otherwise sets `size` and elements follow.
    virtual bool BeginArray(size_t& size) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;
    virtual void BeginStruct() {}
    virtual void EndStruct() {}
    /// After a ranged field: readers report numbers outside the range or not finite.
    virtual void CheckRange(std::span<const double>, FieldRange) {}
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T>
concept HasEnumNames = requires {
    EnumNames<T>::names;
};
template <class T>
concept Visitable = requires(T& t, Archive& a) {
    t.Visit(a);
};
template <class T>
concept Leaf = requires(Archive& a, T& t) {
    a.Leaf(t);
};

template <class T> Object* AcceptRef(Object* found) {
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* component = dynamic_cast<Component*>(found)) return component->gameObject();
        return dynamic_cast<GameObject*>(found);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* object = dynamic_cast<GameObject*>(found)) return object->GetComponent<T>();
        if (auto* component = dynamic_cast<Component*>(found)) return component->GetComponent<T>();
        return nullptr;
    } else {
        return dynamic_cast<T*>(found);
    }
}
}  // namespace detail

template <class T> void Archive::Value(T& value) {
    if constexpr (std::is_enum_v<T>) {
        int raw = int(value);
        if constexpr (detail::HasEnumNames<T>)
            EnumLeaf(raw, std::span<const std::string_view>(EnumNames<T>::names));
        else
            EnumLeaf(raw, {});
        value = T(raw);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        RefLeaf(value.slot(), &detail::AcceptRef<Target>, typeid(Target).name());
    } else if constexpr (detail::IsVector<T>::value) {
        size_t size = value.size();
        if (!BeginArray(size)) return;
        value.resize(size);
        for (size_t i = 0; i < size; ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool element = value[i];
                Value(element);
                value[i] = element;
            } else {
                Value(value[i]);
            }
            EndElement();
        }
        EndArray();
    } else if constexpr (detail::Leaf<T>) {
        Leaf(value);
    } else {
        static_assert(detail::Visitable<T>,
                      "a serialized field needs a leaf type, an enum, a Ref, a vector "
                      "or a struct with Visit(Archive&)");
        BeginStruct();
        value.Visit(*this);
        EndStruct();
    }
}
