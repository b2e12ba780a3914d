#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Material;

/// A directional light shining along its object's +Z; the first enabled one lights the scene.
class Light final : public Component {
public:
    Color m_Color = Color::white;
    float m_Intensity = 1.f;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
};

/// Scene-wide look settings.
class RenderSettings {
public:
    /// Light that reaches every surface, on top of the directional light.
    static Color ambientLight();
    static void SetAmbientLight(const Color& color);
    /// Drawn over the whole screen behind the scene by cameras that clear to Skybox (a Gradient
    /// material, typically); null for the camera's background colour. Borrowed.
    static Material* skybox();
    static void SetSkybox(Material* material);
};
