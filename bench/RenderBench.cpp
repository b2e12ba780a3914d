#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

namespace {

/// A four-lane course of 600 boxes in three materials, 21 racer spheres on it, seen by the viewer camera
/// from behind the start.
struct Course {
    Material floor, side, strips, racer;

    Course() {
        floor.SetColor({0.35f, 0.75f, 1.f, 1.f});
        side.SetColor({0.2f, 0.5f, 0.9f, 1.f});
        strips.SetColor(Color::white);
        racer.SetColor(Color::red);
        Material* materials[] = {&floor, &side, &strips};
        for (int i = 0; i < 600; ++i) {
            GameObject* box = GameObject::Create("Floor");
            box->transform()->SetPosition({float(i % 4) * 3.f - 4.5f, -0.5f, float(i / 4) * 2.f});
            box->transform()->SetLocalScale({2.8f, 1.f, 1.9f});
            box->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[i % 3]);
        }
        for (int i = 0; i < 21; ++i) {
            GameObject* ball = GameObject::Create("Racer");
            ball->transform()->SetPosition({float(i % 4) * 3.f - 4.5f, 0.5f, 3.f + float(i / 4) * 1.5f});
            auto* renderer = ball->AddComponent<MeshRenderer>();
            renderer->m_Mesh = PrimitiveType::Sphere;
            renderer->SetSharedMaterial(&racer);
        }
        GameObject* camera = CreateViewerStage({{0, 0, 15}, {6, 2, 15}});
        camera->transform()->SetPosition({0, 8, -10});
        camera->transform()->LookAt({0, 0, 20});
    }
};

/// Frame time of the course in a 540 × 960 offscreen window: simulation, visibility, drawing and swap,
/// until the picture is finished.
void BM_RenderCourse(benchmark::State& state) {
    Engine engine;
    WindowOptions options;
    options.offscreen = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) {
        state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
        return;
    }
    Course course;
    engine.Frame(1.f / 60.f);
    window->Present();
    for (auto _ : state) {
        engine.Frame(1.f / 60.f);
        window->Present();
        // The software rasteriser works behind the swap; wait so the time is the whole frame's.
        window->renderer().Finish();
    }
    state.counters["drawCalls"] = double(window->renderer().drawCalls());
}
BENCHMARK(BM_RenderCourse)->Unit(benchmark::kMillisecond);

/// The same course without a window: what a headless run pays for visibility.
void BM_VisibilityCourse(benchmark::State& state) {
    Engine engine;
    Course course;
    for (auto _ : state) engine.Frame(1.f / 60.f);
}
BENCHMARK(BM_VisibilityCourse)->Unit(benchmark::kMicrosecond);

}  // namespace
