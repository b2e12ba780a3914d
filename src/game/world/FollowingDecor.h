#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/presentation/ThemeManager.h"
#include "platform/core/Event.h"
#include "platform/core/Transform.h"

class WorldThemeData;

/// Base of the scenery that follows the human racer with a parallax: remembers its base pose, the theme last
/// loaded and the human racer the roster last announced, and clears what it spawned on RESET.
template <class T> class FollowingDecor : public SingletonMB<T> {
public:
    void Awake() override {
        m_Init = false;
        m_Transform = this->transform();
        m_BaseLocalPosition = m_Transform->localPosition();
        // Announced on every spawn, a skin change included, so the decor always follows the racer on the course.
        if (PlayerManager* roster = PlayerManager::Instance())
            m_HumanSubscription = roster->onHumanPlayerInstantiated.Subscribe([this](PlayerController* human) {
                m_Human = human;
                Refresh();
            });
        if (ThemeManager* themes = ThemeManager::Instance())
            m_ThemeSubscription = themes->OnThemeDataLoaded.Subscribe([this](WorldThemeData* data) {
                m_Data = data;
                Refresh();
            });
        m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
            [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
    }

    virtual void OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
        if (newPhase == GamePhase::RESET) Clear();
    }
    /// Removes what the decor spawned.
    virtual void Clear() {}

protected:
    /// The human racer's body, the part that travels down the course (its root stays at the start); null
    /// before the first announcement and while the announced racer is gone.
    const Transform* HumanBody() const {
        const PlayerController* human = m_Human;
        return human ? human->m_Body.get() : nullptr;
    }

    Transform* m_Transform = nullptr;
    Vector3 m_BaseLocalPosition{0, 0, 0};
    Ref<PlayerController> m_Human;
    Ref<WorldThemeData> m_Data;
    /// Both the human racer and a theme are known; never cleared.
    bool m_Init = false;

private:
    void Refresh() {
        if (m_Human && m_Data) m_Init = true;
    }

    Subscription m_HumanSubscription;
    Subscription m_ThemeSubscription;
    Subscription m_PhaseSubscription;
};
