#pragma once
#include <deque>

#include "platform/core/Color.h"
#include "platform/render/EffectQuads.h"
#include "platform/render/Renderer.h"

/// A ribbon left behind by a moving object: a point is dropped whenever the object has moved
/// `m_MinVertexDistance` and each point fades out after `m_Time` seconds (scaled game time).
/// Simulated after LateUpdate, drawn by the window with the first material.
class TrailRenderer final : public Renderer {
public:
    /// Seconds a point lives: the trail's length in time.
    float m_Time = 5.f;
    bool m_Emitting = true;
    float m_MinVertexDistance = 0.1f;
    /// Metres across at the head and at the tail.
    float m_StartWidth = 1.f;
    float m_EndWidth = 0.f;
    Color m_StartColor = Color::white;
    Color m_EndColor{1, 1, 1, 0};

    void Visit(Archive& archive) override;
    void OnEnable() override;
    RendererKind kind() const override { return RendererKind::Trail; }
    Bounds bounds() const override;

    float time() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    bool emitting() const { return m_Emitting; }
    /// While off, no new points are dropped; the existing ones still fade.
    void SetEmitting(bool emitting) { m_Emitting = emitting; }
    void Clear() { m_Points.clear(); }

    struct Point {
        Vector3 position;
        /// Game time it was dropped.
        float time;
    };
    /// Oldest first.
    const std::deque<Point>& points() const { return m_Points; }
    int positionCount() const { return int(m_Points.size()); }

    /// One step: drops and expires points; the render world calls it once per frame.
    void Simulate();
    /// Appends a quad per segment, turned across the line of sight from the camera at `cameraPosition`,
    /// narrowing and fading from start to end by each point's age at game time `now`.
    void BuildQuads(const Vector3& cameraPosition, float now, EffectQuads& quads) const;

private:
    std::deque<Point> m_Points;
};
