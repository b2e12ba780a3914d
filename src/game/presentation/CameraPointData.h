#pragma once
#include "platform/math/Types.h"

class Archive;
class Transform;

/// A pose of the race camera relative to its rig, taken from a marker placed in the scene.
struct CameraPointData {
    /// Local Euler angles, degrees.
    Vector3 m_Rotation{0, 0, 0};
    /// Local position, metres.
    Vector3 m_Position{0, 0, 0};

    /// Copies the marker's local pose into this record and returns it.
    CameraPointData& Fill(const Transform& point);
    void Visit(Archive& archive);
};
