#pragma once
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Archive.h"

namespace QuilloPackages::Tech {

/// Values as text the way the framework's stores keep them: numbers in shortest round-trip form, booleans as
/// "True" / "False", enumerations by member name when they have names (else their number), strings as they are.
template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (detail::HasEnumNames<T>) {
            const size_t index = size_t(value);
            if (index < EnumNames<T>::names.size()) return std::string(EnumNames<T>::names[index]);
        }
        return std::to_string(int(value));
    } else {
        static_assert(std::is_arithmetic_v<T>, "stored values are strings, numbers, booleans or enumerations");
        char text[64];
        const auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }
}

/// The text read back as a T; none when it is not one (the whole text must be used).
template <class T> std::optional<T> FromText(std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        auto equals = [&](std::string_view word) {
            if (text.size() != word.size()) return false;
            for (size_t i = 0; i < text.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
            return true;
        };
        if (equals("true")) return true;
        if (equals("false")) return false;
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (detail::HasEnumNames<T>)
            for (size_t i = 0; i < EnumNames<T>::names.size(); ++i)
                if (EnumNames<T>::names[i] == text) return T(i);
        std::optional<int> number = FromText<int>(text);
        if (number) return T(*number);
        return std::nullopt;
    } else {
        static_assert(std::is_arithmetic_v<T>, "stored values are strings, numbers, booleans or enumerations");
        T value{};
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

}  // namespace QuilloPackages::Tech
