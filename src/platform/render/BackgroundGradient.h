#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Material;

/// Fills the screen behind the scene with a vertical gradient while enabled, through a Gradient
/// material of its own set as RenderSettings::skybox; for scenes that have no themed background.
class BackgroundGradient final : public Component {
public:
    Color m_TopColor{0.55f, 0.80f, 1.f, 1.f};
    Color m_BottomColor{0.95f, 0.90f, 1.f, 1.f};

    BackgroundGradient();
    ~BackgroundGradient() override;
    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> m_Material;
};
