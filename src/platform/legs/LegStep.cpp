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

// A leg that comes back may stand anywhere by now: it is planted afresh rather than stepping from its
// old foothold. Until the stepper's next step plants it, its foot hangs at its rest point, so that a leg
// drawn before that step is already posed under the body rather than reaching for wherever its foot was.
void LegStep::OnEnable() {
    LegStepper* owner = stepper();
    if (const Transform* body = owner ? owner->body() : nullptr)
        Reset(body->position(), body->rotation());
    else
        m_State = State::Unplaced;
    if (owner) owner->MarkForUpdate();
}

void LegStep::OnDisable() {
    if (LegStepper* owner = stepper()) owner->MarkForUpdate();
}
