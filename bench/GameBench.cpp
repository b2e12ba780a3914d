// One frame of the shipped game scene in a race, headless, with the bot playing the human racer and
// 4 or 21 racers in all. Read beside BM_RawBulletStep/N (one physics step of N bodies): a frame of 1/60 s
// holds 0.83 fixed steps, so everything above the physics shows as the ratio of the two.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "app/Session.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "platform/core/Engine.h"

namespace {
constexpr int c_Level = 5;
constexpr int c_Seed = 2;
// The bot taps the start after its menu frames; these cover the launcher and the race's first frame.
constexpr int c_FramesToTheRace = Bot::c_MenuFrames + 30;

/// A fresh session and engine, run up to the first frames of a race.
class RaceInProgress {
public:
    explicit RaceInProgress(int racers) {
        GameModeManager::s_AICountOverride = racers - 1;
        SessionOptions options;
        options.seed = c_Seed;
        options.level = c_Level;
        m_Started = StartSession(options, true);
        m_Engine = std::make_unique<Engine>();
        m_Engine->System<Bot>();
        RegisterGameScenes(*m_Engine);
        m_Engine->LoadSceneNow(c_LauncherScene);
        m_Engine->RunFrames(c_FramesToTheRace);
    }
    ~RaceInProgress() {
        m_Engine.reset();
        if (m_Started) EndSession();
        GameModeManager::s_AICountOverride = -1;
    }

    bool racing() const {
        const FSMManager* fsm = FSMManager::Instance();
        return m_Started && fsm && fsm->CurrentPhase() == GamePhase::GAME;
    }
    void Frame() { m_Engine->RunFrames(1); }

private:
    bool m_Started = false;
    std::unique_ptr<Engine> m_Engine;
};

void BM_GameFrame(benchmark::State& state) {
    const int racers = int(state.range(0));
    auto race = std::make_unique<RaceInProgress>(racers);
    if (!race->racing()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        if (!race->racing()) {
            // The race is over: time the next one from its start.
            state.PauseTiming();
            race.reset();
            race = std::make_unique<RaceInProgress>(racers);
            state.ResumeTiming();
        }
        race->Frame();
    }
    state.counters["race_seconds_per_second"] =
        benchmark::Counter(double(state.iterations()) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->Arg(4)->Arg(21)->Unit(benchmark::kMicrosecond);
}  // namespace
