#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Button;
class Toggle;

namespace QuilloPackages::Tech::SettingsMenu {

/// Marks one row of the settings list.
class ListSubElement : public Component {};

/// One control of the settings pop-up; it shows or hides its row by whether it applies.
class SettingsHandler : public Component {
public:
    bool IsActive() const { return m_IsActive; }
    /// Stores the flag and shows or hides the row (a warning without one).
    void SetIsActive(bool active);

    virtual void Initialize() {}
    virtual void Refresh() {}

    void Awake() override { Initialize(); }
    void OnEnable() override { Refresh(); }

private:
    ListSubElement* SubElement();

    Ref<ListSubElement> m_SubElement;
    bool m_IsActive = true;
};

/// A settings control that is a button on the same object.
class ButtonHandler : public SettingsHandler {
public:
    void Initialize() override;
    /// Shows the row.
    void Refresh() override { SetIsActive(true); }
    virtual void OnButtonClicked() = 0;

protected:
    Ref<Button> m_Button;

private:
    Subscription m_Clicked;
};

/// A settings control that is a toggle on the same object.
class ToggleHandler : public SettingsHandler {
public:
    void Initialize() override;
    void Refresh() override { SetIsActive(true); }
    /// The toggle's new value.
    virtual void OnButtonClicked(bool value) = 0;

protected:
    Ref<Toggle> m_Toggle;

private:
    Subscription m_Changed;
};

/// A group of rows, shown only while one of its controls applies.
class ListElement : public Component {
public:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<SettingsHandler*> m_Handlers;
};

/// A switch kept in an int preference (1 on, 0 off, absent on).
class PreferenceToggle : public ToggleHandler {
public:
    void Refresh() override;
    void OnButtonClicked(bool value) override;

protected:
    virtual const char* Key() const = 0;
};

/// The sound switch: "SoundActive".
class SoundToggle : public PreferenceToggle {
public:
    static constexpr const char* c_Key = "SoundActive";
    /// Stores the switch and mutes or unmutes the sound at once.
    void OnButtonClicked(bool value) override;

protected:
    const char* Key() const override { return c_Key; }
};

/// The haptics switch. It is the game's one haptics setting, "Vibration": switching it stops or allows every
/// haptic at once. Saves from before kept the switch under "HapticActive" (c_FormerKey), which nothing played by;
/// the game merges that into "Vibration" when it loads.
class HapticToggle : public PreferenceToggle {
public:
    static constexpr const char* c_Key = "Vibration";
    static constexpr const char* c_FormerKey = "HapticActive";

    void OnButtonClicked(bool value) override;

protected:
    const char* Key() const override { return c_Key; }
};

}  // namespace QuilloPackages::Tech::SettingsMenu
