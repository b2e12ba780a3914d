#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

class PropsGroup;

/// A loose piece of scenery that sleeps until something hits it; then its whole group topples and vanishes.
class Props : public Component {
public:
    Ref<PropsGroup> m_Group;
    Ref<Rigidbody> m_RB;

    /// Has started, so leaving the screen while awake removes it.
    bool IsPlaying() const { return m_Playing; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnBecameInvisible() override;
    void Visit(Archive& archive) override { archive.Field("m_RB", m_RB); }

private:
    void Sleep();

    bool m_Playing = false;
};

/// A group of props woken together by the first hit on any of them: after c_ShrinkDelay seconds the props
/// still there shrink away over c_ShrinkDuration seconds and are destroyed.
class PropsGroup : public Component {
public:
    static constexpr float c_ShrinkDelay = 2.5f;
    static constexpr float c_ShrinkDuration = 5;

    std::vector<Ref<Props>> m_Props;

    /// Wakes every prop and starts the clearing, the first time only and never before the group has started.
    void WakeUp();
    /// Takes the prop out of the group and stops its shrinking.
    void Remove(Props* prop);
    /// Has been woken.
    bool IsAwake() const { return m_Started && m_WakeUp; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Visit(Archive& archive) override { archive.Field("m_Props", m_Props); }

private:
    Coroutine Clear();

    bool m_WakeUp = true;
    bool m_Started = false;
    std::vector<Tween> m_Tweens;
};
