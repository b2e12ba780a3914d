/*
 * Gives each racer a pinball launcher when the start mode is Pinball and drives it through the
 * phases. Setup spawns the pinballs from the roster, so PlayerManager has to have its racers
 * first. START pulls them, PushPinballs releases them, and the human racer's push moves the game
 * on to GAME. RESET destroys them, which leaves m_SpawnedPinballs empty for the next Setup.
 */
#include "game/flow/StartManager.h"

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/LevelNumberText.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/obstacles/Pinball.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "publisher/PublisherSdk.h"

void StartManager::Awake() {
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
}

void StartManager::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    // The handler captures this, so the subscription must not outlast the component.
    m_PhaseSubscription.Reset();
}

void StartManager::Visit(Archive& archive) {
    archive.Field("m_DefaultStartMode", m_DefaultStartMode);
    archive.Field("m_PinBallPrefab", m_PinBallPrefab);
    archive.Field("m_PinballOffset", m_PinballOffset);
    archive.Field("m_RVStartVelocity", m_RVStartVelocity);
}

void StartManager::Setup() {
    // The mode is chosen on the first Setup and kept for later races; the A/B test takes
    // precedence over the authored default.
    if (!m_IsInit) {
        m_CurrentStartMode =
            Constants::IsABTestSet(Constants::AbTest::c_PinballStart) ? StartMode::Pinball : m_DefaultStartMode;
        m_IsInit = true;
    }
    const Pinball* prefab = m_PinBallPrefab;
    PlayerManager* roster = PlayerManager::Instance();
    if (m_CurrentStartMode != StartMode::Pinball || !prefab || !roster) return;
    for (PlayerController* racer : roster->Players()) {
        // Roster entries can be null, for instance after a racer was destroyed, and get no
        // pinball.
        if (!racer) continue;
        const Transform* origin = prefab->transform();
        Pinball* pinball = Instantiate(prefab, origin->position(), origin->rotation());
        pinball->Place(racer, m_PinballOffset);
        m_SpawnedPinballs.emplace_back(pinball);
    }
}

void StartManager::OnStart() {
    for (Pinball* pinball : m_SpawnedPinballs)
        if (pinball) pinball->Pull();
}

void StartManager::PushPinballs(int tier, bool rv) {
    for (Pinball* pinball : m_SpawnedPinballs) {
        if (!pinball) continue;
        auto pushed = [this](PlayerController* player) { OnPushed(player); };
        const PlayerController* player = pinball->Player();
        // The special start velocity goes to the human racer alone; computer racers get the plain
        // push of the same tier even when rv is set.
        if (rv && player && player->IsHuman())
            pinball->Push(tier, m_RVStartVelocity, pushed);
        else
            pinball->Push(tier, pushed);
    }
    PublisherSdk::TrackCustomEvent("PinballPush",
                                   {{"Level", LevelNumberText(SaveManager::GetLevel())}, {"Tier", tier}});
}

void StartManager::OnPushed(PlayerController* player) {
    // The callback is handed to every pinball pushed, so computer racers are filtered out here;
    // otherwise one of them could start the GAME phase.
    if (!player || !player->IsHuman()) return;
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::GAME);
}

void StartManager::OnGamePhaseChanged(GamePhase newPhase) {
    if (newPhase == GamePhase::START && m_CurrentStartMode == StartMode::Pinball)
        OnStart();
    else if (newPhase == GamePhase::RESET)
        ClearPinballs();
}

void StartManager::ClearPinballs() {
    for (Pinball* pinball : m_SpawnedPinballs)
        if (pinball) Object::Destroy(pinball->gameObject());
    // The entries are dropped along with their objects, so the next race does not pull or push
    // pinballs of this one.
    m_SpawnedPinballs.clear();
}

REGISTER_COMPONENT(StartManager)
