/*
 * Forwards the renderer's visibility callbacks to the depth camera as need and no-need signals,
 * and does nothing when that camera is absent.
 */
#include "game/obstacles/DepthActivator.h"

#include "game/presentation/DepthDisableCamera.h"
#include "platform/core/ComponentType.h"

void DepthActivator::OnBecameVisible() {
    if (DepthDisableCamera* depth = DepthDisableCamera::Instance()) depth->SignalDepthNeed();
}

void DepthActivator::OnBecameInvisible() {
    if (DepthDisableCamera* depth = DepthDisableCamera::Instance()) depth->SignalDepthNoNeed();
}

REGISTER_COMPONENT(DepthActivator)
