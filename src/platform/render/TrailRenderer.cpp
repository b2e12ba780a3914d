/*
 * Records where the object has been as timed points, oldest at the front of a queue, and turns
 * them into camera-facing quads. Simulate changes the queue once per frame; bounds and BuildQuads
 * just read it, so they reflect the latest step.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"

REGISTER_COMPONENT(TrailRenderer)

void TrailRenderer::Visit(Archive& archive) {
    Renderer::Visit(archive);
    archive.Field("m_Time", m_Time);
    archive.Field("m_Emitting", m_Emitting);
    archive.Field("m_MinVertexDistance", m_MinVertexDistance);
    archive.Field("m_StartWidth", m_StartWidth);
    archive.Field("m_EndWidth", m_EndWidth);
    archive.Field("m_StartColor", m_StartColor);
    archive.Field("m_EndColor", m_EndColor);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A trail re-enabled elsewhere must not draw a streak from where it was switched off.
    m_Points.clear();
}

void TrailRenderer::Simulate() {
    float now = Time::time();
    while (!m_Points.empty() && now - m_Points.front().time > m_Time) m_Points.pop_front();
    // Checked after expiry, so a trail that has stopped emitting still runs out.
    if (!m_Emitting) return;
    Vector3 position = transform()->position();
    // Measured from the last stored point, not the last frame, so slow movement adds up: with 0.1
    // and steps of 0.04, the third step drops a point. An empty trail takes one at once.
    if (m_Points.empty() || Vec3::Distance(m_Points.back().position, position) >= m_MinVertexDistance)
        m_Points.push_back({position, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds box{transform()->position(), {}};
    for (const Point& point : m_Points) box.Encapsulate(point.position);
    // Half the wider end on each axis, since the ribbon can turn any way towards a camera.
    box.extents += Vector3(std::max(m_StartWidth, m_EndWidth) * 0.5f);
    return box;
}

void TrailRenderer::BuildQuads(const Vector3& cameraPosition, float now, EffectQuads& quads) const {
    const auto& points = m_Points;
    // Half the width across the line of sight at a point, and its age along the trail in t.
    auto side = [&](size_t at, float& t) {
        // The floor avoids dividing by zero when m_Time is 0. With a time of 5, a point 2 seconds
        // old gets t 0.4; widths 1 to 0 then give 0.6, or 0.3 to each side.
        t = Mathf::Clamp01((now - points[at].time) / std::max(m_Time, 1e-3f));
        const Vector3 along =
            points[std::min(at + 1, points.size() - 1)].position - points[at > 0 ? at - 1 : 0].position;
        const Vector3 across = glm::cross(along, cameraPosition - points[at].position);
        const float length = glm::length(across);
        const float width = Mathf::Lerp(m_StartWidth, m_EndWidth, t);
        // The cross product vanishes when the line points straight at the camera or the neighbours
        // coincide; the ribbon then pinches to no width instead of dividing by zero.
        return length > 1e-6f ? across / length * (width * 0.5f) : Vector3(0);
    };
    // Neighbouring quads compute the same offset at their common point, so their edges meet. Fewer
    // than two points yield no quads.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float ta = 0, tb = 0;
        const Vector3 sa = side(i, ta), sb = side(i + 1, tb);
        const Color ca = Color::Lerp(m_StartColor, m_EndColor, ta);
        const Color cb = Color::Lerp(m_StartColor, m_EndColor, tb);
        const Vector3 &pa = points[i].position, &pb = points[i + 1].position;
        quads.Add(pa - sa, pa + sa, pb + sb, pb - sb, ca, cb, ta, tb);
    }
}
