/*
 * Puts each enabled light into the engine's RenderWorld and takes it out again on disable, while
 * the ambient colour and skybox sit in file-level statics.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(Light)

void Light::Visit(Archive& archive) {
    archive.Field("m_Color", m_Color);
    archive.Field("m_Intensity", m_Intensity);
}

void Light::OnEnable() { Engine::Get().System<RenderWorld>().Add(this); }
void Light::OnDisable() { Engine::Get().System<RenderWorld>().Remove(this); }

namespace {
// Shared by the whole process and tied to no Light, so a value stays until the next setter call.
Color s_Ambient{0.35f, 0.35f, 0.4f, 1.f};
Ref<Material> s_Skybox;
}  // namespace

Color RenderSettings::ambientLight() { return s_Ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { s_Ambient = color; }
Material* RenderSettings::skybox() { return s_Skybox.get(); }
void RenderSettings::SetSkybox(Material* material) { s_Skybox = material; }
