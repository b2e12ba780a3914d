#pragma once
#include "game/flow/GamePhase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Label;

/// Lets a player start a race and go on after one until the main menu and end screens exist: at the
/// main menu a tap anywhere plays (as the menu's play button does), after a race a tap resets to the
/// next main menu. Shows the level and the race's outcome.
class PlayPrompt : public Component {
public:
    void Awake() override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);
    void OnTap();

    Ref<GameObject> m_Panel;
    Ref<Label> m_Title;
    Ref<Label> m_Hint;
    Subscription m_PhaseSubscription;
};
