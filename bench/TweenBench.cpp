#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

namespace {

// A frame with as many running moves as the game's pool holds (500 tweeners).
void BM_FrameWithMoves(benchmark::State& state) {
    Engine engine;
    DOTween::SetTweensCapacity(500, 100);
    std::vector<Transform*> targets;
    for (int i = 0; i < state.range(0); ++i) targets.push_back(GameObject::Create("Target")->transform());
    for (auto _ : state) {
        state.PauseTiming();
        for (Transform* target : targets) DOMove(target, Vector3(1, 2, 3), 1000);
        state.ResumeTiming();
        engine.Frame(1.f / 60.f);
        state.PauseTiming();
        for (Transform* target : targets) DOKill(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithMoves)->Arg(100)->Arg(500);

// The camera's pattern: kill the running field-of-view tween and start a new one, every fixed step.
void BM_RestartValueTween(benchmark::State& state) {
    Engine engine;
    DOTween::SetTweensCapacity(500, 100);
    float value = 0;
    Tween tween;
    int restarts = 0;
    for (auto _ : state) {
        tween.Kill();
        tween = DOTween::To(
                    nullptr, [&] { return value; }, [&](float v) { value = v; }, 60, 0.5f)
                    .SetEase(Ease::Linear);
        // Killed tweens are recycled by the frame's update, as in the game.
        if (++restarts % 3 == 0) engine.Frame(1.f / 60.f);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_RestartValueTween);

}  // namespace
