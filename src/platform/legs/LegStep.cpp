#include "platform/legs/LegStep.h"

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStepper.h"

REGISTER_COMPONENT(LegStep)

void LegStep::Visit(Archive& archive) { archive.Field("m_RestPoint", m_RestPoint); }

void LegStep::Reset(const Vector3& position, const Quaternion& rotation) {
    m_Foot = position + rotation * m_RestPoint;
    m_State = State::Unplaced;
}

LegStepper* LegStep::stepper() const { return GetComponentInParent<LegStepper>(true); }

// A leg that comes back may stand anywhere by now: its foot starts at the rest point of the body's current
// pose (the skeleton aims at it before the stepper's next step) and is planted afresh from there, rather
// than stepping from its old foothold.
void LegStep::OnEnable() {
    m_State = State::Unplaced;
    if (LegStepper* owner = stepper()) {
        const Transform& body = *owner->body();
        Reset(body.position(), body.rotation());
        owner->MarkForUpdate();
    }
}

void LegStep::OnDisable() {
    if (LegStepper* owner = stepper()) owner->MarkForUpdate();
}
