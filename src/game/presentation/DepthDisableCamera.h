#pragma once
#include "framework/structure/SingletonMB.h"

class Camera;

/// Keeps the race camera's depth texture, an extra render pass, on only while something that reads it
/// is on screen: a count of the visible depth-needing objects.
class DepthDisableCamera : public SingletonMB<DepthDisableCamera> {
public:
    /// The camera whose depth texture is switched; its own object's camera when not set.
    Ref<Camera> m_CameraDepth;

    /// One more depth-needing object is visible.
    void SignalDepthNeed();
    /// One fewer; the count never goes below 0.
    void SignalDepthNoNeed();
    int Count() const { return m_Count; }

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void UpdateCameraDepth();

    int m_Count = 0;
};
