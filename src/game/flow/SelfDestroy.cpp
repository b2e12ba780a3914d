/*
 * Checks the clock every frame against the time stored in Awake; exactly m_Delay is not yet
 * enough.
 */
#include "game/flow/SelfDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void SelfDestroy::Awake() { m_Time = Time::time(); }

void SelfDestroy::Update() {
    if (Time::time() - m_Time > m_Delay) Object::Destroy(gameObject());
}

REGISTER_COMPONENT(SelfDestroy)
