#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/math/Types.h"

/// The scene's directional light, re-aimed for the alternative camera cohort.
class MainLight : public SingletonMB<MainLight> {
public:
    /// The light's transform.
    Ref<Transform> m_DirectionalLight;
    /// Local Euler angles (degrees) of the light in the cohort "SkarnelCamera".
    Vector3 m_SkarnelCamAngle{0, 0, 0};

    void Start() override;
    void Visit(Archive& archive) override;
};
