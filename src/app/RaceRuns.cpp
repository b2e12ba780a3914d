/*
 * Runs a number of races through the engine and prints one JSON line for each, then a summary
 * line. RunRaces loads the launcher scene and runs frame after frame, while RaceLog follows the
 * game's phases through a subscription. m_Line carries the state of a race: null between races,
 * filled by Begin on GAME, updated after each frame, completed by End on SUCCESS or FAILURE, and
 * printed and cleared by Write on RESET. No race is started from here; the only push given to the
 * flow is the jump to RESET when a race or menu lasts too long.
 */
#include "app/RaceRuns.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "game/flow/EliminationRaceMode.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/IncrementalManager.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/RaceFraming.h"
#include "game/racers/HumanPlayerController.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/PublisherSdk.h"

namespace {
// Game seconds a race (or the menu before it) may last before it counts as stuck.
constexpr float c_RaceTimeout = 300;
// Frames the game may take from the launcher to its first main menu.
constexpr int c_StartFrames = 10;

const char* ModeName(const AGameMode* mode) {
    if (!mode) return "none";
    switch (mode->Kind()) {
        case EGameMode::SIMPLE_RACE:
            return "simple";
        case EGameMode::ELIMINATION_RACE:
            return "elimination";
        case EGameMode::SOLO:
            return "solo";
    }
    return "none";
}

const AGameMode* CurrentMode() {
    const GameModeManager* modes = GameModeManager::Instance();
    return modes ? modes->GameMode() : nullptr;
}

/// The racers that take part in the race (an eliminated one stays in the roster, inactive), in that order.
std::vector<const PlayerController*> RacingOnly(const std::vector<Ref<PlayerController>>& racers) {
    std::vector<const PlayerController*> racing;
    for (const Ref<PlayerController>& racer : racers)
        if (const PlayerController* alive = racer; alive && alive->gameObject()->activeSelf()) racing.push_back(alive);
    return racing;
}

/// The player's A/B-test cohort, null without one.
nlohmann::json Cohort() {
    const std::optional<std::string> cohort = PublisherSdk::GetPlayerCohort();
    return cohort ? nlohmann::json(*cohort) : nlohmann::json();
}

nlohmann::json Names(const std::vector<const PlayerController*>& racers) {
    nlohmann::json names = nlohmann::json::array();
    for (const PlayerController* racer : racers) names.push_back(racer->Pseudo);
    return names;
}

/// Watches the flow and writes what each race was and how it went.
class RaceLog {
public:
    // Subscribed for as long as the log lives. The held level is not written here but at each
    // RESET, so the first race runs on the level already saved.
    RaceLog(int races, std::optional<int> heldLevel) : m_Races(races), m_HeldLevel(heldLevel) {
        m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
            [this](GamePhase oldPhase, GamePhase newPhase) { OnPhase(oldPhase, newPhase); });
    }

    bool Done() const { return m_Logged >= m_Races; }

    void Summary(double wallSeconds) const {
        std::cout << nlohmann::json{{"summary", true},
                                    {"races", m_Logged},
                                    {"wins", m_Wins},
                                    {"race_seconds", m_TotalRaceSeconds},
                                    {"wall_seconds", wallSeconds},
                                    {"coins", WalletBalance()},
                                    {"errors", Debug::ErrorCount()}}
                         .dump()
                  << std::endl;
    }

    /// After every frame: deaths, finishers and the timeout.
    void AfterFrame() {
        const PlayerManager* roster = PlayerManager::Instance();
        const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
        // m_Line stays set after End until RESET, so opponents who finish while the end screen is
        // up still count.
        if (!m_Line.is_null() && human) {
            // Counts the change to dead, not the frames spent dead: dead for 40 frames, alive,
            // then dead again makes 2.
            if (human->IsDead && !m_HumanDead) m_Line["deaths"] = m_Line["deaths"].get<int>() + 1;
            m_HumanDead = human->IsDead;
            // Counted afresh and assigned, so a racer who stays over the line is not added again
            // in the next frame.
            int finished = 0;
            for (const Ref<PlayerController>& racer : roster->Players())
                if (const PlayerController* alive = racer; alive && !alive->IsHuman() && alive->HasCrossedFinishLine)
                    ++finished;
            m_Line["ai_finished"] = finished;
            SampleFraming(*roster, *human);
        }
        // Outside the check above, so a menu that never leads to a race also runs out. The clock
        // restarts at MAIN_MENU and in Begin but not at the end screens, which share the 300
        // seconds of their race.
        if (Time::time() - m_WaitStart > c_RaceTimeout) TimeOut();
    }

private:
    /// Frames of the race itself only: the menu and the end screens frame the racers their own way.
    void SampleFraming(const PlayerManager& roster, const PlayerController& human) {
        const FSMManager* fsm = FSMManager::Instance();
        const MainCamera* rig = MainCamera::Instance();
        const Camera* camera = rig ? rig->GetCamera() : nullptr;
        if (fsm && camera && fsm->CurrentPhase() == GamePhase::GAME) m_Framing.Sample(*camera, human, roster.Players());
    }

    void OnPhase(GamePhase oldPhase, GamePhase newPhase) {
        if (newPhase == GamePhase::GAME && oldPhase != GamePhase::GAME)
            Begin();
        else if (newPhase == GamePhase::SUCCESS || newPhase == GamePhase::FAILURE)
            End(newPhase == GamePhase::SUCCESS);
        else if (newPhase == GamePhase::RESET)
            Write();
        else if (newPhase == GamePhase::MAIN_MENU)
            m_WaitStart = Time::time();
    }

    void Begin() {
        const AGameMode* mode = CurrentMode();
        const auto* elimination = dynamic_cast<const EliminationRaceMode*>(mode);
        const PlayerManager* roster = PlayerManager::Instance();
        const std::vector<const PlayerController*> racing =
            roster ? RacingOnly(roster->Players()) : std::vector<const PlayerController*>();
        nlohmann::json chunks = nlohmann::json::array();
        if (const WorldGenerator* world = WorldGenerator::Instance())
            for (const WorldChunkData* record : world->LastGeneration().laid) chunks.push_back(record->name());
        // These values stand until End replaces the result, rank, coins and the rest, so a race
        // that reaches RESET without it is logged as a timeout. The elimination step gets 1 added,
        // so step 0 is printed as round 1.
        m_Line = {{"race", m_Logged + 1},
                  {"mode", ModeName(mode)},
                  {"cohort", Cohort()},
                  {"round", elimination ? elimination->CurrentStep() + 1 : 1},
                  {"attempt", mode ? mode->Attempt() : 1},
                  {"level", SaveManager::GetLevel()},
                  {"racers", racing.size()},
                  {"rank", 0},
                  {"standings", Names(racing)},
                  {"result", "timeout"},
                  {"multiplier", 1},
                  {"zone_coins", -1},
                  {"fever_activations", 0},
                  {"deaths", 0},
                  {"ai_finished", 0},
                  {"chunks", chunks}};
        m_Line["upgrades"] = Upgrades(roster ? roster->HumanPlayer() : nullptr);
        m_HumanDead = false;
        m_Framing = {};
        m_RaceStart = m_WaitStart = Time::time();
    }

    /// The upgrade steps the human racer races with and what they make of its stats; empty while it has none.
    static nlohmann::json Upgrades(const PlayerController* human) {
        if (!human || (human->m_LegsLevel == 0 && human->m_ParachuteLevel == 0)) return nlohmann::json::object();
        return {{"legs", human->m_LegsLevel},
                {"parachute", human->m_ParachuteLevel},
                {"walk_speed", human->m_ForwardSpeed},
                {"glide_force", human->GlideForceMultiplier()},
                {"glide_min_velocity", human->GlideMinVelocityMultiplier()}};
    }

    void End(bool won) {
        if (m_Line.is_null()) return;
        const PlayerManager* roster = PlayerManager::Instance();
        const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
        const auto* controller = dynamic_cast<const HumanPlayerController*>(human);
        m_Line["result"] = won ? "victory" : "defeat";
        m_Line["rank"] = human ? human->Rank : 0;
        // Taken here and not at RESET, so time spent on the end screen does not count as racing.
        m_Line["race_seconds"] = Time::time() - m_RaceStart;
        m_Line["multiplier"] = human ? human->Multiplier : 1;
        m_Line["zone_coins"] = human ? human->EndZoneCoins : -1;
        m_Line["fever_activations"] = controller ? controller->FeverActivated() : 0;
        if (roster) m_Line["standings"] = Names(RacingOnly(roster->EndRanking()));
        Judged(CurrentMode());
    }

    /// What the mode made of the race: a solo retry taken during it, the racer an elimination round put out.
    void Judged(const AGameMode* mode) {
        if (!mode) return;
        // Keeps the higher of the count at the start and the count now: begun at 1 and now 2 gives
        // 2, and a mode that has gone back to 1 cannot lower it.
        m_Line["attempt"] = std::max(m_Line["attempt"].get<int>(), mode->Attempt());
        const auto* elimination = dynamic_cast<const EliminationRaceMode*>(mode);
        const PlayerManager* roster = PlayerManager::Instance();
        // A negative ID stands for nobody put out. The "eliminated" key is then absent from the
        // line, so readers must treat it as optional.
        if (!elimination || !roster || elimination->LastEliminatedID() < 0) return;
        for (const Ref<PlayerController>& racer : roster->Players())
            if (const PlayerController* alive = racer; alive && alive->ID == elimination->LastEliminatedID())
                m_Line["eliminated"] = alive->Pseudo;
    }

    /// At RESET, before the field is cleared by the next menu's set-up.
    void Write() {
        // Ahead of the null check, so the level is put back at each RESET, even when there is no
        // line to print.
        HoldLevel();
        if (m_Line.is_null()) return;
        const AGameMode* mode = CurrentMode();
        // A lost round the player chose to race again: the mode goes on with the same round.
        if (m_Line["result"] == "defeat" && mode && !mode->IsOver()) m_Line["result"] = "retry";
        // Missing when End never ran, as after a timeout; it has to be filled in here because the
        // total below reads it as a number.
        if (!m_Line.contains("race_seconds")) m_Line["race_seconds"] = Time::time() - m_RaceStart;
        const PlayerManager* roster = PlayerManager::Instance();
        m_Line["coins_earned"] = roster ? roster->PaidReward() : 0;
        m_Line["balance"] = WalletBalance();
        m_Line["framing"] = {{"human_in_view", m_Framing.HumanInView()},
                             {"min_edge", m_Framing.MinEdge()},
                             {"opponents_in_view", m_Framing.OpponentsInView()}};
        const auto now = std::chrono::steady_clock::now();
        // Measured from the previous line, or from the log's creation for the first, so it takes
        // in menus, loading and end screens as well as the race.
        m_Line["wall_seconds"] = std::chrono::duration<double>(now - m_WallStart).count();
        m_WallStart = now;
        m_TotalRaceSeconds += m_Line["race_seconds"].get<double>();
        if (m_Line["result"] == "victory") ++m_Wins;
        std::cout << m_Line.dump() << std::endl;
        // Null again marks that no race is under way. Done goes by m_Logged, so a RESET without a
        // line does not count as a race.
        m_Line = nullptr;
        ++m_Logged;
    }

    /// Back to the held level before the next menu composes its course, whatever the race did to the level.
    void HoldLevel() const {
        if (m_HeldLevel) PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, *m_HeldLevel);
    }

    void TimeOut() {
        // A menu that got stuck has no line yet. Without one Write would return early and m_Logged
        // would not grow, so RunRaces would not get any nearer to its end.
        if (m_Line.is_null()) Begin();
        // The order the field stands in when the race is given up.
        if (const PlayerManager* roster = PlayerManager::Instance()) {
            const std::vector<const PlayerController*> racing = RacingOnly(roster->Players());
            m_Line["standings"] = Names(racing);
            // Rank is the place in this list counted from 1: third of the racers still in gives 2
            // + 1 = 3. It stays as it was if the human is not among them.
            const auto human = std::find_if(racing.begin(), racing.end(),
                                            [](const PlayerController* racer) { return racer->IsHuman(); });
            if (human != racing.end()) m_Line["rank"] = int(human - racing.begin()) + 1;
        }
        // The phase change leads to Write through OnPhase, so standings and rank have to be set
        // before it.
        if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::RESET);
        m_WaitStart = Time::time();
    }

private:
    int m_Races;
    std::optional<int> m_HeldLevel;
    int m_Logged = 0;
    int m_Wins = 0;
    double m_TotalRaceSeconds = 0;
    nlohmann::json m_Line;
    bool m_HumanDead = false;
    RaceFraming m_Framing;
    float m_RaceStart = 0;
    float m_WaitStart = 0;
    std::chrono::steady_clock::time_point m_WallStart = std::chrono::steady_clock::now();
    // Declared last and so destroyed first, before the members its handler works on.
    Subscription m_PhaseChanged;
};
}  // namespace

int RunRaces(Engine& engine, int races, std::optional<int> heldLevel) {
    const auto start = std::chrono::steady_clock::now();
    RaceLog log(races, heldLevel);
    engine.LoadSceneNow(c_LauncherScene);
    // The launcher loads the game scene, which spawns the field at its first main menu; without a whole scene
    // no race could run.
    for (int frame = 0; frame < c_StartFrames && !IsGameSceneAssembled(); ++frame) engine.RunFrames(1);
    const bool assembled = IsGameSceneAssembled();
    while (assembled && !log.Done()) {
        // Looks at the state the last frame left. Done is checked after each frame, so a RESET
        // that writes the last race ends the loop without a further frame.
        log.AfterFrame();
        engine.RunFrames(1);
    }
    log.Summary(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Tells only whether the scene came together; timeouts and logged errors still return 0.
    return assembled ? 0 : 1;
}

nlohmann::json SavedUpgrades() {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    if (!upgrades) return nlohmann::json::object();
    return {{"legs", upgrades->StepOf(EIncrementalCategory::LEGS)},
            {"parachute", upgrades->StepOf(EIncrementalCategory::PARACHUTE)}};
}

int WalletBalance() {
    const CurrencyManager* wallet = CurrencyManager::Instance();
    // Adds the two amounts the manager reports: 30 and 120 give 150. No manager reads as an empty
    // wallet.
    return wallet ? wallet->CurrencyAmount() + wallet->PlayerPrefsCurrencyAmount() : 0;
}
