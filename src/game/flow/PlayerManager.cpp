/*
 * Keeps the racers of a race in one list and works out the human racer's coins from their final
 * order. Setup fills m_Players; during the race a coroutine runs UpdateRanks, which re-sorts that
 * same list, so an index does not stay with a racer. RegisterFinishedPlayer feeds m_EndRanking,
 * whose racers the sort puts first. ResolveFinalRanking then completes m_EndRanking and parks a
 * reward for PayParkedReward to hand over. Setup only appends, so Clear has to run before the next
 * Setup.
 */
#include "game/flow/PlayerManager.h"

#include <algorithm>
#include <optional>

#include "framework/localization/Localization.h"
#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/NicknamePicker.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/SkinManager.h"
#include "game/racers/PlayerColorData.h"
#include "game/racers/PlayerController.h"
#include "game/world/VictoryLine.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "publisher/PublisherSdk.h"

namespace {
// The event is static, so its subscriptions would outlive a manager; the reset clears them. The
// constant exists so that its initializer registers the callback.
[[maybe_unused]] const bool c_PlayersInstantiatedReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { PlayerManager::OnPlayersInstantiated.Clear(); });
}  // namespace

void PlayerManager::Visit(Archive& archive) {
    archive.Field("m_DefaultHumanPrefab", m_DefaultHumanPrefab);
    archive.Field("m_AIPrefab", m_AIPrefab);
    archive.Field("m_StartPosition", m_StartPosition);
    archive.Field("m_PosOffset", m_PosOffset);
    archive.Field("m_AdditionalSpawns", m_AdditionalSpawns);
    archive.Field("m_PlayerColor", m_PlayerColor);
    archive.Field("m_Colors", m_Colors);
    archive.Field("m_PseudoPool", m_PseudoPool);
    archive.Field("m_RewardsPerPosition", m_RewardsPerPosition);
    archive.Field("m_AINumber", m_AINumber);
    archive.Field("GameSpeedMultiplier", GameSpeedMultiplier);
}

void PlayerManager::Awake() {
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
    // A negative count cast to size_t would ask for a huge reservation, hence the floor of 0. The
    // extra place is the human racer's: 7 computer racers reserve 8.
    m_Players.reserve(size_t(std::max(0, m_AINumber)) + 1);
}

void PlayerManager::OnGamePhaseChanged(GamePhase newPhase) {
    if (newPhase == GamePhase::GAME) {
        // Stopping first keeps a repeated GAME phase from leaving two ranking loops running.
        StopCoroutine(m_RankingRoutine);
        m_RankingRoutine = StartCoroutine(RankingRoutine());
    } else if (newPhase == GamePhase::SUCCESS || newPhase == GamePhase::FAILURE) {
        StopCoroutine(m_RankingRoutine);
        m_RankingRoutine = 0;
    }
}

Coroutine PlayerManager::RankingRoutine() {
    for (;;) {
        // Tested inside the loop, so disabling the component suspends the ranking without ending
        // the coroutine.
        if (enabled()) UpdateRanks();
        co_await NextFrame{};
    }
}

// --- Spawning ---------------------------------------------------------------------------------------------

void PlayerManager::LoadCohortOptions() {
    if (m_LoadedCohortOptions) return;
    if (Constants::AbTest::IsOneLaneABTest()) {
        // Puts the grid slots in one line along Z, 2 apart: slot 3 starts 6 beyond
        // m_StartPosition.
        m_PosOffset = Vector3(0, 0, 2);
        AdditionalSpawnsEnabled = true;
    }
    PlayerController::s_MovementType = PlayerController::EMovementType::GLIDE_LIGHT;
    m_LoadedCohortOptions = true;
}

void PlayerManager::Setup() {
    LoadCohortOptions();
    const GameModeManager* modes = GameModeManager::Instance();
    const AGameMode* mode = modes ? modes->GameMode() : nullptr;
    if (mode) m_AINumber = mode->GetAICount();

    SpawnHuman(std::nullopt);
    if (m_AINumber > 0 && !m_AIPrefab) {
        Debug::LogError("PlayerManager: no computer racer template (m_AIPrefab)", this);
    } else if (m_AINumber > 0) {
        const std::vector<std::string> names = mode ? mode->GetAINames() : GetNicknameList(m_AINumber);
        if (int(names.size()) < m_AINumber)
            Debug::LogError("PlayerManager: the game mode gave " + std::to_string(names.size()) + " names for " +
                                std::to_string(m_AINumber) + " computer racers",
                            this);
        for (int i = 0; i < m_AINumber; ++i) {
            // The list size is the next free slot: with the human racer in slot 0, i = 0 gets slot
            // 1.
            PlayerController* racer = SpawnPlayer(m_AIPrefab.get(), int(m_Players.size()));
            m_Players.push_back(racer);
            if (!m_Colors.empty()) {
                // The sets repeat: with 3 of them, i = 3 gets set 0 again. A null set leaves the
                // template's colours.
                PlayerColorData* colors = m_Colors[size_t(i) % m_Colors.size()];
                if (colors) colors->ChangeColor(racer->gameObject());
                racer->PlayerColor = colors;
            }
            racer->ID = i + 1;
            racer->Pseudo = size_t(i) < names.size() ? names[size_t(i)] : std::string();
        }
    }
    // Raised last, so that listeners find names, IDs and colours already set.
    OnPlayersInstantiated.Invoke(m_Players);
}

void PlayerManager::SpawnHuman(std::optional<size_t> replacing) {
    const SkinManager* skins = SkinManager::Instance();
    const PlayerController* skin = skins ? skins->GetCurrentPlayerPrefab() : nullptr;
    const PlayerController* original = skin ? skin : m_DefaultHumanPrefab.get();
    if (!original) {
        Debug::LogError("PlayerManager: no human racer template (m_DefaultHumanPrefab)", this);
        return;
    }
    PlayerController* human = SpawnPlayer(original, 0);
    if (replacing)
        m_Players[*replacing] = human;
    else
        m_Players.push_back(human);
    m_HumanPlayer = human;
    human->PlayerColor = m_PlayerColor;
    if (const PlayerColorData* colors = m_PlayerColor) colors->ChangeColor(human->gameObject());
    human->Pseudo = QuilloPackages::Tool::Localization::Translate("UI_You");
    human->ID = 0;
    // The list entry and m_HumanPlayer are set by now, so a listener can also reach the new racer
    // through the manager.
    onHumanPlayerInstantiated.Invoke(human);
}

PlayerController* PlayerManager::SpawnPlayer(const PlayerController* original, int slot) {
    Vector3 position = m_StartPosition + m_PosOffset * float(slot);
    if (AdditionalSpawnsEnabled && !m_AdditionalSpawns.empty()) {
        // Slots wrap around: with 4 spawn points, slot 5 uses point 1. A null entry keeps the grid
        // position worked out above.
        if (const Transform* spawn = m_AdditionalSpawns[size_t(slot) % m_AdditionalSpawns.size()])
            position = spawn->position();
    }
    return Instantiate(original, position, Quat::identity);
}

void PlayerManager::RefreshPlayerSkin() {
    PlayerController* human = m_HumanPlayer;
    if (!human || m_Players.empty()) return;
    // The ranking reorders the field, so the human racer's place is looked up, not assumed to be slot 0.
    const auto place = std::find_if(m_Players.begin(), m_Players.end(), [](const Ref<PlayerController>& racer) {
        const PlayerController* alive = racer;
        return alive && alive->IsHuman();
    });
    if (place == m_Players.end()) return;
    Object::Destroy(human->gameObject());
    // The new racer takes over the old one's index in the list, yet stands at the spawn point of
    // slot 0.
    SpawnHuman(size_t(place - m_Players.begin()));
}

void PlayerManager::Clear() {
    m_HumanPlayer = nullptr;
    for (const Ref<PlayerController>& racer : m_Players)
        if (PlayerController* alive = racer) Object::Destroy(alive->gameObject());
    m_Players.clear();
    // These two lists run in parallel, entry for entry, so they are emptied together. The paid
    // total goes too: read PaidReward before calling Clear.
    m_EndRanking.clear();
    m_CrossingTimes.clear();
    m_ParkedReward = 0;
    m_PaidReward = 0;
}

std::vector<std::string> PlayerManager::GetNicknameList(int n) const { return NicknamePicker::Pick(m_PseudoPool, n); }

// --- Ranking ----------------------------------------------------------------------------------------------

void PlayerManager::SortInRaceOrder() {
    // The declaration order is the sort order, since standings are compared before the order
    // value. Moving an entry changes who ranks ahead of whom.
    enum class Standing { FINISHED, RACING, DEAD, OUT };
    struct Key {
        Standing standing;
        float order;  // smaller first
    };
    auto keyOf = [this](const PlayerController* racer) {
        const Transform* body = racer ? racer->m_Body.get() : nullptr;
        // A racer destroyed from outside, or eliminated and inactive, takes no part.
        if (!body || !racer->gameObject()->activeInHierarchy()) return Key{Standing::OUT, 0};
        const auto finished = std::find(m_EndRanking.begin(), m_EndRanking.end(), racer);
        if (finished != m_EndRanking.end()) return Key{Standing::FINISHED, float(finished - m_EndRanking.begin())};
        // Z is negated because smaller sorts first: Z 40 becomes -40 and comes ahead of Z 25 at
        // -25.
        return Key{racer->IsDead ? Standing::DEAD : Standing::RACING, -body->position().z};
    };
    // Keys are taken once, before anything moves. The stable sort keeps racers with equal keys in
    // their previous order, so a tie does not make ranks flicker between frames.
    std::vector<std::pair<Key, Ref<PlayerController>>> keyed;
    keyed.reserve(m_Players.size());
    for (const Ref<PlayerController>& racer : m_Players) keyed.emplace_back(keyOf(racer), racer);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.standing != b.first.standing) return a.first.standing < b.first.standing;
        return a.first.order < b.first.order;
    });
    for (size_t i = 0; i < keyed.size(); ++i) m_Players[i] = keyed[i].second;
}

void PlayerManager::UpdateRanks() {
    const VictoryLine* line = VictoryLine::Instance();
    const float finishZ = line ? line->transform()->position().z : 0.0f;
    SortInRaceOrder();
    for (size_t i = 0; i < m_Players.size(); ++i) {
        PlayerController* racer = m_Players[i];
        if (!racer || !racer->m_Body) continue;
        racer->Rank = int(i) + 1;
        // Listeners get the new rank while DistanceFromFinish and RacePercentage still hold the
        // values of an earlier pass.
        racer->OnRanked.Invoke(racer->Rank);
        // A racer over the line keeps its last progress values; for the human racer this also
        // holds GameSpeedMultiplier where it was.
        if (racer->HasCrossedFinishLine) continue;
        const float z = racer->m_Body->position().z;
        // Progress is measured from Z 0: with the line at Z 200, a racer at Z 50 has 150 to go and
        // a share of 0.25, which for the human racer gives a multiplier of 0.375. The share can
        // exceed 1 past the line, so it is clamped for the multiplier.
        racer->DistanceFromFinish = finishZ - z;
        // A course without a finish line ahead has no share to cover.
        racer->RacePercentage = finishZ > 0 ? std::max(0.0f, 1 - (finishZ - z) / finishZ) : 0.0f;
        if (racer == m_HumanPlayer.get())
            GameSpeedMultiplier = Mathf::Lerp(0.0f, c_MaxSpeedMultiplier, Mathf::Clamp01(racer->RacePercentage));
    }
}

PlayerController* PlayerManager::GetRankedPlayer(int rank) const {
    for (const Ref<PlayerController>& racer : m_Players)
        if (PlayerController* alive = racer; alive && alive->Rank == rank) return alive;
    return nullptr;
}

void PlayerManager::RegisterFinishedPlayer(PlayerController* player, float secondsSinceCrossing) {
    if (!player || std::find(m_EndRanking.begin(), m_EndRanking.end(), player) != m_EndRanking.end()) return;
    // The line's trigger reports the racers of one step in no meaningful order; their crossing times do.
    const float crossedAt = Time::fixedTime() - secondsSinceCrossing;
    // Equal times go after those already stored. At fixed time 10, a racer reported with 0.005
    // gets 9.995; one reported next with 0.015 gets 9.985 and is inserted ahead of it.
    const auto later = std::upper_bound(m_CrossingTimes.begin(), m_CrossingTimes.end(), crossedAt);
    m_EndRanking.insert(m_EndRanking.begin() + (later - m_CrossingTimes.begin()), player);
    // Inserting invalidates the iterator, so this comes after its index has been used for
    // m_EndRanking.
    m_CrossingTimes.insert(later, crossedAt);
}

int PlayerManager::GetRewardByPosition(int position) const {
    if (m_RewardsPerPosition.empty()) {
        Debug::LogError("PlayerManager: the reward table (m_RewardsPerPosition) is empty", this);
        return 0;
    }
    // With the table 100, 50, 20, position 5 gives 20 and a negative position gives 100.
    const int last = int(m_RewardsPerPosition.size()) - 1;
    return m_RewardsPerPosition[size_t(std::clamp(position, 0, last))];
}

int PlayerManager::ResolveFinalRanking(int multiplier) {
    // Sorts by the present positions, so that the racers appended below do not follow an outdated
    // order.
    UpdateRanks();
    // The racers still out on the course follow the finishers in the race order, after the last finisher's time.
    for (const Ref<PlayerController>& racer : m_Players)
        if (PlayerController* alive = racer;
            alive && std::find(m_EndRanking.begin(), m_EndRanking.end(), alive) == m_EndRanking.end()) {
            m_EndRanking.push_back(alive);
            // Infinity keeps the times ascending, as the binary search in RegisterFinishedPlayer
            // needs, and the two lists equally long.
            m_CrossingTimes.push_back(Mathf::c_Infinity);
        }
    const PlayerController* human = m_HumanPlayer;
    if (!human) return 0;
    const auto found = std::find(m_EndRanking.begin(), m_EndRanking.end(), human);
    const int reward = GetRewardByPosition(int(found - m_EndRanking.begin()));
    // Negative EndZoneCoins select the multiplier: a reward of 100 with multiplier 3 parks 300.
    // With 40 zone coins it parks 140 and the multiplier is not used.
    m_ParkedReward = human->EndZoneCoins < 0 ? reward * multiplier : human->EndZoneCoins + reward;
    return m_ParkedReward;
}

void PlayerManager::PayParkedReward() {
    // Parked in the wallet too, so that the end screen can reveal the reward before it enters the balance.
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->AddCurrency(m_ParkedReward, true);
    PublisherSdk::TrackCustomEvent("Currency gain", {{"Amount", m_ParkedReward}});
    m_PaidReward += m_ParkedReward;
    // Cleared only after the wallet, the event and the total have read it; a repeated call then
    // adds 0 coins.
    m_ParkedReward = 0;
}

REGISTER_COMPONENT(PlayerManager)
