#pragma once

/// An engine service that takes part in the frame (physics, tweens, rendering, input).
/// Systems are called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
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
