#pragma once

/// Where a system runs among the others in each hook of the frame, earliest first. Systems of one phase run in
/// the order they were added.
enum class SystemPhase {
    Driver,     // plays the game through the input, as a player would (the headless bot)
    Input,      // latches the frame's pointer and keys
    Interface,  // hit-tests the interface against the latched pointer
    Physics,
    Tweens,
    Animation,
    Publisher,  // the publisher's callbacks, once the frame's game logic has run
    Render,
    Persistence,  // saves what the frame changed
};

/// An engine service that takes part in the frame (physics, tweens, rendering, input).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Fixed for the system's life: it decides the order, not which system was asked for first.
    virtual SystemPhase phase() const = 0;
    /// First thing in a frame: read input.
    virtual void BeginFrame() {}
    /// Once per fixed step, after FixedUpdate and fixed-step coroutines.
    virtual void FixedStep() {}
    /// After Update and coroutines, before LateUpdate.
    virtual void AfterUpdate() {}
    /// After LateUpdate: visibility callbacks.
    virtual void AfterLateUpdate() {}
    /// After end-of-frame destruction.
    virtual void EndFrame() {}
    /// Last: draw the frame (only systems that have a window draw).
    virtual void Render() {}
};
