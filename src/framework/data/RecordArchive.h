#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace QuilloPackages::Tool::Data {

/// The data store's JSON: members keep the order they are declared in (base class first).
using Json = nlohmann::ordered_json;

/// Reads or writes the serialized fields of one record, declared once in its `Visit(RecordArchive&)`:
/// `archive.Field("amount", amount);`. A reader leaves a missing member at its default and reports a member of
/// the wrong kind (with its JSON path) without stopping, so the rest of the record still loads.
/// Fields may be numbers, booleans, strings, records with Visit, and vectors (of shared pointers) of those.
class RecordArchive {
public:
    /// Reads from source, whose JSON path is path; faults are appended to errors as "PATH: what".
    RecordArchive(const Json& source, std::string path, std::vector<std::string>& errors)
        : m_Source(&source), m_Path(std::move(path)), m_Errors(&errors) {}
    /// Writes into target, which becomes an object.
    explicit RecordArchive(Json& target) : m_Target(&target) { target = Json::object(); }

    template <class T> void Field(const char* name, T& value) {
        if (m_Target) {
            (*m_Target)[name] = ToJson(value);
        } else if (m_Source->contains(name)) {
            Read(m_Source->at(name), value, m_Path + "/" + name);
        }
    }

    template <class T> static Json ToJson(const T& value);
    /// Reads json into value; false (with an error appended) when it is not of the value's kind.
    template <class T> bool Read(const Json& json, T& value, const std::string& path);

private:
    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};
    template <class T> struct IsShared : std::false_type {};
    template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

    bool Fault(const std::string& path, const char* expected) {
        m_Errors->push_back(path + ": expected " + expected);
        return false;
    }

    const Json* m_Source = nullptr;
    Json* m_Target = nullptr;
    std::string m_Path;
    std::vector<std::string>* m_Errors = nullptr;
};

template <class T> Json RecordArchive::ToJson(const T& value) {
    if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(ToJson(element));
        return array;
    } else if constexpr (IsShared<T>::value) {
        return ToJson(*value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN: a record's "not set yet" amount is written as null.
        return std::isnan(value) ? Json(nullptr) : Json(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else {
        Json object;
        RecordArchive writer(object);
        const_cast<T&>(value).Visit(writer);
        return object;
    }
}

template <class T> bool RecordArchive::Read(const Json& json, T& value, const std::string& path) {
    if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return Fault(path, "an array");
        T elements;
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            if constexpr (IsShared<typename T::value_type>::value)
                element = std::make_shared<typename T::value_type::element_type>();
            if (Read(json[i], element, path + "/" + std::to_string(i))) elements.push_back(std::move(element));
        }
        value = std::move(elements);
        return true;
    } else if constexpr (IsShared<T>::value) {
        return Read(json, *value, path);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return Fault(path, "true or false");
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // 3.0 is the whole number 3; anything beyond the field's range would wrap.
        if (!json.is_number()) return Fault(path, "a whole number");
        using Limits = std::numeric_limits<T>;
        const double number = json.get<double>();
        // 2^63 as a double is one past the largest 64-bit integer.
        const bool belowTop =
            sizeof(T) < sizeof(double) ? number <= double(Limits::max()) : number < double(Limits::max());
        if (std::trunc(number) != number || number < double(Limits::min()) || !belowTop ||
            (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(Limits::max())))
            return Fault(path, "a whole number in range");
        value = json.is_number_float() ? T(number) : json.get<T>();
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (json.is_null()) {
            value = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        if (!json.is_number()) return Fault(path, "a number");
        const double number = json.get<double>();
        if (std::fabs(number) > double(std::numeric_limits<T>::max())) return Fault(path, "a number in range");
        value = T(number);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return Fault(path, "a string");
        value = json.get<std::string>();
        return true;
    } else {
        if (!json.is_object()) return Fault(path, "an object");
        RecordArchive reader(json, path, *m_Errors);
        value.Visit(reader);
        return true;
    }
}

}  // namespace QuilloPackages::Tool::Data
