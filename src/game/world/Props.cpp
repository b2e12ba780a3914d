/*
 * Keeps scenery bodies asleep until something collides with one of them. The prop passes the hit
 * to its group, which wakes the bodies of all its members once and starts a coroutine that shrinks
 * and destroys them. A prop that leaves the view while awake takes itself out of the group first,
 * so the coroutine later handles only the props still listed.
 */
#include "game/world/Props.h"

#include "platform/core/Transform.h"
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TransformTweens.h"

void Props::Awake() { Sleep(); }

void Props::Start() {
    Sleep();
    m_Playing = true;
}

void Props::Sleep() {
    if (Rigidbody* body = m_RB) body->Sleep();
}

void Props::OnCollisionEnter(const Collision&) {
    if (PropsGroup* group = m_Group) group->WakeUp();
}

void Props::OnBecameInvisible() {
    const Rigidbody* body = m_RB;
    if (!m_Playing || !body || body->IsSleeping()) return;
    if (PropsGroup* group = m_Group) group->Remove(this);
    gameObject()->SetActive(false);
}

void PropsGroup::Awake() {
    for (const Ref<Props>& prop : m_Props)
        if (Props* member = prop) member->m_Group = this;
}

void PropsGroup::Start() {
    m_WakeUp = false;
    m_Started = true;
}

void PropsGroup::WakeUp() {
    // m_WakeUp begins as true, so hits that arrive before Start has cleared it are ignored as
    // well.
    if (m_WakeUp) return;
    m_WakeUp = true;
    for (const Ref<Props>& prop : m_Props)
        if (Props* member = prop)
            if (Rigidbody* body = member->m_RB) body->WakeUp();
    StartCoroutine(Clear());
}

void PropsGroup::Remove(Props* prop) {
    for (size_t i = 0; i < m_Props.size(); ++i) {
        if (m_Props[i].get() != prop) continue;
        m_Props.erase(m_Props.begin() + std::ptrdiff_t(i));
        // During Clear the tweens run parallel to m_Props, so both entries must go together or
        // later indices would point at the wrong prop.
        if (i < m_Tweens.size()) {
            m_Tweens[i].Kill();
            m_Tweens.erase(m_Tweens.begin() + std::ptrdiff_t(i));
        }
        return;
    }
}

Coroutine PropsGroup::Clear() {
    // One empty tween per prop already before the delay, so that Remove can keep both lists in
    // step while the coroutine waits.
    m_Tweens.assign(m_Props.size(), Tween{});
    co_await WaitForSeconds{c_ShrinkDelay};
    for (size_t i = 0; i < m_Props.size(); ++i)
        if (Props* prop = m_Props[i])
            m_Tweens[i] = DOScale(prop->transform(), Vec3::zero, c_ShrinkDuration).SetEase(Ease::InCubic);
    co_await WaitForSeconds{c_ShrinkDuration};
    m_Tweens.clear();
    for (const Ref<Props>& prop : m_Props)
        if (Props* member = prop) Object::Destroy(member->gameObject());
    m_Props.clear();
}

void PropsGroup::OnDestroy() {
    for (const Tween& tween : m_Tweens) tween.Kill();
    m_Tweens.clear();
}

REGISTER_COMPONENT(Props)
REGISTER_COMPONENT(PropsGroup)
