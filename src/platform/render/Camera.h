#pragma once
#include <array>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Frustum.h"

/// What a camera draws behind the scene.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <> struct EnumNames<CameraClearFlags> {
    static constexpr std::array<std::string_view, 4> names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

/// Bits of a camera's depth-texture mode: which extra textures it renders for effects to read.
enum DepthTextureMode : int { c_DepthTextureNone = 0, c_DepthTextureDepth = 1 };

/// A perspective view of the world, looking along its +Z. Cameras draw in order of `m_Depth`.
class Camera final : public Component {
public:
    /// Vertical field of view, degrees.
    float m_FieldOfView = 60.f;
    /// Metres.
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.f;
    float m_Depth = 0.f;
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    /// The clear colour for SolidColor, and for Skybox when no skybox material is set.
    Color m_BackgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Layers it draws and sees for visibility, a bit per layer.
    int m_CullingMask = -1;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float nearClipPlane() const { return m_NearClipPlane; }
    float farClipPlane() const { return m_FarClipPlane; }
    /// Bits of DepthTextureMode; the depth pass is drawn only while the depth bit is set.
    int depthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }

    /// Width over height of the screen.
    float aspect() const;
    /// OpenGL-style projection (clip depth −1…1) of this camera.
    Matrix4x4 projectionMatrix() const;
    /// World to the camera's OpenGL eye space (which looks along −Z).
    Matrix4x4 worldToCameraMatrix() const;
    /// The volume it sees, for culling and visibility.
    Frustum frustum() const { return Frustum(projectionMatrix() * worldToCameraMatrix()); }
    /// Pixels from the bottom left of the screen; z is the distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at that screen position (pixels from the bottom left) and distance z in front.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();

private:
    int m_DepthTextureMode = c_DepthTextureNone;
};
