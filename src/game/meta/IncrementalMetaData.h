#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/meta/IncrementalData.h"
#include "platform/core/Archive.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"

/// The racer upgrades the upgrade menu sells.
enum class EIncrementalCategory { LEGS = 0, PARACHUTE = 1 };

template <> struct EnumNames<EIncrementalCategory> {
    static constexpr std::array<std::string_view, 2> names{"LEGS", "PARACHUTE"};
};

/// One upgrade as the upgrade menu shows it: its record and its title, description and colour.
class IncrementalMetaData : public ScriptableObject {
public:
    EIncrementalCategory m_Category = EIncrementalCategory::LEGS;
    std::string m_Title;
    std::string m_Description;
    /// The upgrade's record, shared.
    Ref<IncrementalFramework::IncrementalData> m_Data;
    Color m_Color;

    void Visit(Archive& archive) override;
};
