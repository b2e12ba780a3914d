#pragma once
#include <string>
#include <string_view>

#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"

class GameObject;
class Label;

/// Tells a new player how to race: "Hold to walk — let go to roll", naming the key or button of the input used
/// last, over the races of a new save (level 1) until the player has walked and then rolled once. From then on it
/// never shows again: the preference "FirstRunHintDone" keeps that.
class FirstRunHint : public SingletonMB<FirstRunHint> {
public:
    static constexpr std::string_view c_DoneSaveKey = "FirstRunHintDone";

    /// The hint's panel and its text.
    Ref<GameObject> m_Panel;
    Ref<Label> m_Text;

    bool Showing() const;

    void Awake() override;
    void Update() override;

private:
    void OnGamePhaseChanged(GamePhase next);
    void Show(bool shown);
    /// The hint in the language in use, with the press of the device used last.
    static std::string Text();

    bool m_Walked = false;
    /// The device the text names.
    InputDevice m_Device = InputDevice::Mouse;
    Subscription m_PhaseChanged;
};
