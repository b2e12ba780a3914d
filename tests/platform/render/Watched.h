#pragma once
#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

/// Makes the engine's render world watched, as a window makes it, without drawing anything: the work that
/// only a picture shows runs. Detaches itself at destruction; declare it after the engine.
class Watched final : public RenderBackend {
public:
    explicit Watched(Engine& engine) : m_World(engine.System<RenderWorld>()) { m_World.SetBackend(this); }
    ~Watched() override { m_World.SetBackend(nullptr); }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    void Draw(RenderWorld&) override {}

private:
    RenderWorld& m_World;
};
