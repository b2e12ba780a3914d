#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuilloPackages::Tech {

/// A dictionary that serializes as two parallel arrays, `m_Keys` and `m_Values`, in key order.
/// Reading a text whose arrays differ in length (or repeat a key) throws std::runtime_error: it is the one
/// malformed input the framework refuses outright, since pairing the values up would be a guess.
template <class TKey, class TValue> class SerializableDictionary : public std::map<TKey, TValue> {
public:
    using std::map<TKey, TValue>::map;

    nlohmann::json ToJson() const {
        nlohmann::json keys = nlohmann::json::array();
        nlohmann::json values = nlohmann::json::array();
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
        return {{"m_Keys", std::move(keys)}, {"m_Values", std::move(values)}};
    }

    /// Replaces the entries with those of the text; throws on unequal counts, a repeated key or a value of the
    /// wrong kind (nlohmann::json's own errors).
    void FromJson(const nlohmann::json& json) {
        this->clear();
        const std::vector<TKey> keys = json.value("m_Keys", std::vector<TKey>{});
        const std::vector<TValue> values = json.value("m_Values", std::vector<TValue>{});
        if (keys.size() != values.size())
            throw std::runtime_error(
                fmt::format("there are {0} keys and {1} values after deserialization. Make sure "
                            "that both key and value types are serializable.",
                            keys.size(), values.size()));
        for (size_t i = 0; i < keys.size(); ++i)
            if (!this->emplace(keys[i], values[i]).second)
                throw std::runtime_error("an item with the same key has already been added");
    }
};

/// The framework's keyed string store.
using SaveDictionnary = SerializableDictionary<std::string, std::string>;

}  // namespace QuilloPackages::Tech
