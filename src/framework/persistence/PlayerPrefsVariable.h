#pragma once
#include <optional>
#include <string>

#include "framework/persistence/PersistentVariable.h"
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

namespace QuilloPackages::Tech {

/// A scene component that holds one entry of the keyed store under an editor-set key.
template <class T> class PlayerPrefsVariable : public Component {
public:
    std::string m_PlayerPrefKey;

    virtual void InitPersistentVariable() { InitPersistentVariable(T{}); }
    virtual void InitPersistentVariable(T defaultValue) { m_PersistentVariable.emplace(m_PlayerPrefKey, defaultValue); }

    /// Both need InitPersistentVariable first.
    const T& Value() { return m_PersistentVariable->Value(); }
    void SetValue(T value) { m_PersistentVariable->SetValue(std::move(value)); }

    void Visit(Archive& archive) override { archive.Field("m_PlayerPrefKey", m_PlayerPrefKey); }

protected:
    std::optional<PersistentVariable<T>> m_PersistentVariable;
};

}  // namespace QuilloPackages::Tech
