/*
 * Turns the directional light to its alternative angle once at start, for the SkarnelCamera test
 * cohort only; everyone else keeps the angle authored in the scene.
 */
#include "game/presentation/MainLight.h"

#include "game/flow/Constants.h"
#include "platform/core/Archive.h"
#include "platform/core/Transform.h"

void MainLight::Visit(Archive& archive) {
    archive.Field("m_DirectionalLight", m_DirectionalLight);
    archive.Field("m_SkarnelCamAngle", m_SkarnelCamAngle);
}

void MainLight::Start() {
    if (!Constants::IsABTestSet(Constants::AbTest::c_SkarnelCamera)) return;
    if (Transform* light = m_DirectionalLight) light->SetLocalEulerAngles(m_SkarnelCamAngle);
}

REGISTER_COMPONENT(MainLight)
