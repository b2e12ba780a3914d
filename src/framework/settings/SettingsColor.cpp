/*
 * Loads the settings themes and tints an image with one colour of the first. The subclass picks
 * the colour through RoleOf, so Awake serves both roles.
 */
#include "framework/settings/SettingsColor.h"

#include "platform/core/Archive.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"

namespace QuilloPackages::Tech::SettingsMenu {

void SettingsThemeData::Visit(Archive& archive) {
    archive.Field("m_MainColor", m_MainColor);
    archive.Field("m_SecondaryColor", m_SecondaryColor);
}

void SettingsColor::Awake() {
    m_ThemesData = Resources::LoadAll<SettingsThemeData>(SettingsThemeData::c_Folder);
    // With no theme in the folder the pointer stays null and the image keeps the colour it had. An
    // object without an Image is likewise left alone.
    m_ThemeData = m_ThemesData.empty() ? nullptr : m_ThemesData.front();
    if (Image* image = GetComponent<Image>(); image && m_ThemeData) image->SetColor(RoleOf(*m_ThemeData));
}

}  // namespace QuilloPackages::Tech::SettingsMenu

using QuilloPackages::Tech::SettingsMenu::MainSettingsColor;
using QuilloPackages::Tech::SettingsMenu::SecondarySettingsColor;
using QuilloPackages::Tech::SettingsMenu::SettingsThemeData;
REGISTER_ASSET(SettingsThemeData)
REGISTER_COMPONENT(MainSettingsColor)
REGISTER_COMPONENT(SecondarySettingsColor)
