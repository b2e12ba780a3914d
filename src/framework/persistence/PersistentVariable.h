#pragma once
#include <string>
#include <utility>

#include "framework/persistence/SaveManager.h"

namespace QuilloPackages::Tech {

/// One typed entry of the keyed store. The first read loads it and later reads answer the cached value, so a
/// change made to the store behind its back is not seen; a write caches and saves at once.
template <class T> class PersistentVariable {
public:
    PersistentVariable(std::string key, T defaultValue)
        : m_Key(std::move(key)), m_DefaultValue(std::move(defaultValue)) {}

    const T& Value() {
        if (!m_Init) {
            m_Value = SaveManager::Instance().Get<T>(m_Key, m_DefaultValue);
            m_Init = true;
        }
        return m_Value;
    }
    void SetValue(T value) {
        m_Value = std::move(value);
        m_Init = true;
        SaveManager::Instance().Set<T>(m_Key, m_Value);
    }

private:
    bool m_Init = false;
    T m_Value{};
    std::string m_Key;
    T m_DefaultValue;
};

}  // namespace QuilloPackages::Tech
