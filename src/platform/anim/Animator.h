#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"

/// Plays its controller's clips on its object: named triggers, booleans and floats choose the
/// state; the state's clip poses the object's tree and calls its events. Advanced by the engine after
/// Update and before LateUpdate, with scaled time, in headless runs too.
class Animator final : public Component {
public:
    Ref<AnimatorController> m_Controller;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    AnimatorController* runtimeAnimatorController() const { return m_Controller.get(); }
    /// Starts over in the controller's default state with default parameters.
    void SetController(AnimatorController* controller);

    /// Stays set until a transition uses it (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// Jumps to the state and plays it from the start.
    void Play(std::string_view stateName);

    /// The playing state's name; empty without a controller.
    const std::string& currentStateName() const;
    /// Seconds into the playing state's clip.
    float stateTime() const { return m_StateTime; }

    /// One step of `deltaTime` seconds: transitions, then time, events and pose.
    void Advance(float deltaTime);

private:
    /// Takes up the controller when it changed: default state and parameters.
    void Bind();
    int Parameter(std::string_view name, AnimatorControllerParameterType type) const;
    bool Holds(const AnimatorStateTransition& transition) const;
    void Enter(int state);

    const AnimatorController* m_Bound = nullptr;
    std::vector<float> m_Values;
    int m_State = -1;
    float m_StateTime = 0;
    bool m_Entered = false;  // the new state's events at time 0 are still due
};

/// The engine's list of playing animators (`Engine::Get().System<AnimatorSystem>()`).
class AnimatorSystem final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Animation; }
    void AfterUpdate() override;
    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    std::vector<Animator*> m_Animators;
};
