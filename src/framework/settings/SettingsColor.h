#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ScriptableObject.h"

class Image;

namespace QuilloPackages::Tech::SettingsMenu {

/// The settings pop-up's two colour roles.
class SettingsThemeData : public ScriptableObject {
public:
    static constexpr const char* c_Folder = "ThemeData";
    Color m_MainColor = Color::white;
    Color m_SecondaryColor = Color::white;

    void Visit(Archive& archive) override;
};

/// Tints the image on its object in one colour role of the first theme under "ThemeData".
class SettingsColor : public Component {
public:
    void Awake() override;

protected:
    virtual Color RoleOf(const SettingsThemeData& theme) const = 0;

private:
    std::vector<SettingsThemeData*> m_ThemesData;
    SettingsThemeData* m_ThemeData = nullptr;
};

class MainSettingsColor : public SettingsColor {
protected:
    Color RoleOf(const SettingsThemeData& theme) const override { return theme.m_MainColor; }
};

class SecondarySettingsColor : public SettingsColor {
protected:
    Color RoleOf(const SettingsThemeData& theme) const override { return theme.m_SecondaryColor; }
};

}  // namespace QuilloPackages::Tech::SettingsMenu
