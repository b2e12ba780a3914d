// One frame of the shipped game scene in a race, headless, with the bot playing the human racer: 4 or 21
// racers in all on level 5 (no ball pool), and 4 on level 12, whose course with seed 2 opens with a ball pool and
// holds two more (BM_GameFrame/racers/level). Read beside BM_RawBulletStep/N (one physics step of N bodies): a
// frame of 1/60 s holds 0.83 fixed steps, so everything above the physics shows as the ratio of the two.
// BM_SingletonInstance asks for a scene manager that is there and one that is not: both must cost next to nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "app/Session.h"
#include "framework/structure/SingletonMB.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "platform/core/Engine.h"

namespace {
constexpr int c_Seed = 2;
// The bot taps the start after its menu frames; these cover the launcher and the race's first frame.
constexpr int c_FramesToTheRace = Bot::c_MenuFrames + 30;

/// A fresh session and engine, run up to the first frames of a race.
class RaceInProgress {
public:
    RaceInProgress(int racers, int level) {
        GameModeManager::s_AICountOverride = racers - 1;
        SessionOptions options;
        options.seed = c_Seed;
        options.level = level;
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
    const int racers = int(state.range(0)), level = int(state.range(1));
    auto race = std::make_unique<RaceInProgress>(racers, level);
    if (!race->racing()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        if (!race->racing()) {
            // The race is over: time the next one from its start.
            state.PauseTiming();
            race.reset();
            race = std::make_unique<RaceInProgress>(racers, level);
            state.ResumeTiming();
        }
        race->Frame();
    }
    state.counters["race_seconds_per_second"] =
        benchmark::Counter(double(state.iterations()) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->Args({4, 5})->Args({21, 5})->Args({4, 12})->Unit(benchmark::kMicrosecond);

/// A manager the look-up asks for; the scene holds one (argument 1) or none (0), among 1,000 other objects.
class BenchManager final : public SingletonMB<BenchManager> {};

void BM_SingletonInstance(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) GameObject::Create("Prop");
    if (state.range(0)) GameObject::Create("Manager")->AddComponent<BenchManager>();
    for (auto _ : state) benchmark::DoNotOptimize(BenchManager::Instance());
}
BENCHMARK(BM_SingletonInstance)->Arg(0)->Arg(1);
}  // namespace
