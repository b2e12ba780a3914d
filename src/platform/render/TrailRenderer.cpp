#include "platform/render/TrailRenderer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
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
    if (!m_Emitting) return;
    Vector3 position = transform()->position();
    if (m_Points.empty() || Vec3::Distance(m_Points.back().position, position) >= m_MinVertexDistance)
        m_Points.push_back({position, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds box{transform()->position(), {}};
    for (const Point& point : m_Points) box.Encapsulate(point.position);
    box.extents += Vector3(std::max(m_StartWidth, m_EndWidth) * 0.5f);
    return box;
}
