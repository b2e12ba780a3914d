/*
 * The record holds plain values read when Fill runs, so moving the marker later changes nothing
 * until the next Fill.
 */
#include "game/presentation/CameraPointData.h"

#include "platform/core/Archive.h"
#include "platform/core/Transform.h"

CameraPointData& CameraPointData::Fill(const Transform& point) {
    m_Position = point.localPosition();
    m_Rotation = point.localEulerAngles();
    return *this;
}

void CameraPointData::Visit(Archive& archive) {
    archive.Field("m_Rotation", m_Rotation);
    archive.Field("m_Position", m_Position);
}
