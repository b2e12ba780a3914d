/*
 * Hands two colours to a gradient material and makes it the skybox that GlRenderer draws behind
 * the scene. The colours are copied in OnEnable only, so a later change shows after the next
 * enabling.
 */
#include "platform/render/BackgroundGradient.h"

#include "platform/core/Archive.h"
#include "platform/core/ComponentType.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

REGISTER_COMPONENT(BackgroundGradient)

BackgroundGradient::BackgroundGradient() : m_Material(std::make_unique<Material>()) {
    m_Material->SetName("Background Gradient");
    m_Material->SetShader(MaterialShader::Gradient);
}

BackgroundGradient::~BackgroundGradient() = default;

void BackgroundGradient::Visit(Archive& archive) {
    archive.Field("m_TopColor", m_TopColor);
    archive.Field("m_BottomColor", m_BottomColor);
}

void BackgroundGradient::OnEnable() {
    m_Material->SetColor("_TopColor", m_TopColor);
    m_Material->SetColor("_BottomColor", m_BottomColor);
    RenderSettings::SetSkybox(m_Material.get());
}

void BackgroundGradient::OnDisable() {
    // Another component may have set its own skybox since, and that one must stay.
    if (RenderSettings::skybox() == m_Material.get()) RenderSettings::SetSkybox(nullptr);
}
