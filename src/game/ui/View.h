#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/core/Archive.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

/// Base of every full-screen panel: one instance per screen class, faded in and out through a canvas
/// group on scaled game time. A panel starts hidden; while a fade runs it neither takes input nor
/// blocks touches, and both switch on only when a fade-in ends.
template <class T> class View : public SingletonMB<T> {
public:
    using StateEvent = Event<>;
    /// Raised by Show, by Hide (even on a hidden panel) and when a fade ends; one set per screen class.
    static inline StateEvent OnShow;
    static inline StateEvent OnHide;
    static inline StateEvent OnTransitionFinished;

    /// Seconds of the fades.
    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    /// The panel's root group; the one on the view's own object (added if missing) when not set.
    Ref<CanvasGroup> m_Group;

    /// Hides the panel at once.
    virtual void Init() {
        if (!m_Group) m_Group = RequireGroup();
        m_Visible = false;
        CanvasGroup* group = m_Group;
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    /// Fades in from transparent, whatever the state.
    virtual void Show() {
        Transition(true);
        OnShow.Invoke();
    }
    /// Fades out when visible or fading in; a hidden or fading-out panel keeps its fade.
    virtual void Hide() {
        if (m_Visible) Transition(false);
        OnHide.Invoke();
    }

    /// The visibility the panel is heading to.
    bool Visible() const { return m_Visible; }
    bool InTransition() const { return m_InTransition; }

    void Awake() override { Init(); }
    void Update() override {
        if (!m_InTransition) return;
        CanvasGroup* group = m_Group;
        const float progress = m_Duration > 0 ? (Time::time() - m_StartTime) / m_Duration : 1;
        if (progress < 1) {
            if (group) group->SetAlpha(m_Visible ? progress : 1 - progress);
            return;
        }
        m_InTransition = false;
        if (group) {
            group->SetAlpha(m_Visible ? 1 : 0);
            group->SetInteractable(m_Visible);
            group->SetBlocksRaycasts(m_Visible);
        }
        OnTransitionFinished.Invoke();
    }
    void Visit(Archive& archive) override {
        archive.Field("m_FadeInDuration", m_FadeInDuration);
        archive.Field("m_FadeOutDuration", m_FadeOutDuration);
        archive.Field("m_Group", m_Group);
    }

protected:
    void Transition(bool visible) {
        m_Visible = visible;
        m_StartTime = Time::time();
        m_InTransition = true;
        m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
        if (CanvasGroup* group = m_Group) {
            group->SetInteractable(false);
            group->SetBlocksRaycasts(false);
        }
    }

private:
    CanvasGroup* RequireGroup() const {
        GameObject* object = this->gameObject();
        CanvasGroup* group = object->template GetComponent<CanvasGroup>();
        return group ? group : object->template AddComponent<CanvasGroup>();
    }

    bool m_Visible = false;
    float m_StartTime = 0;
    float m_Duration = 0;
    bool m_InTransition = false;
};
