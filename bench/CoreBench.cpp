/*
 * Times an engine frame with nothing in it, a frame with 100 or 1,000 updating components, and the
 * cloning and destroying of a prefab-like tree. Each benchmark makes its own Engine before any
 * object, and the setup stays outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"

namespace {

/// A component that runs every frame, so the empty frame includes the hook dispatch.
class Spinner final : public Component {
public:
    void Update() override { transform()->Rotate(Vector3(0, 1, 0)); }
};

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Frame(1.f / 60.f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithUpdates(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
    for (auto _ : state) engine.Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(100)->Arg(1000);

/// A prefab-like tree of 200 objects (a root, 20 groups of 9 children, each with a component).
std::unique_ptr<GameObject> MakeTemplate() {
    auto root = GameObject::CreateDetached("Chunk");
    // 20 groups and 20 × 9 = 180 pieces make the 200 objects with a Spinner; the root carries
    // none.
    for (int g = 0; g < 20; ++g) {
        auto group = GameObject::CreateDetached("Group");
        group->AddComponent<Spinner>();
        for (int c = 0; c < 9; ++c) {
            auto child = GameObject::CreateDetached("Piece");
            child->transform()->SetLocalPosition(Vector3(float(c), 0, float(g)));
            child->AddComponent<Spinner>();
            Engine::Attach(std::move(child), group.get());
        }
        // Comes after the inner loop: the move gives the group away, and group.get() is needed for
        // each child.
        Engine::Attach(std::move(group), root.get());
    }
    return root;
}

void BM_Instantiate200(benchmark::State& state) {
    Engine engine;
    auto prefab = MakeTemplate();
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab.get());
        // Destroyed within the loop, so copies do not pile up and the time covers both steps.
        Object::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

}  // namespace
