#include "game/meta/IncrementalManager.h"

#include "platform/core/Archive.h"

void IncrementalManager::Visit(Archive& archive) { archive.Field("m_EffectData", m_EffectData); }

REGISTER_COMPONENT(IncrementalManager)
