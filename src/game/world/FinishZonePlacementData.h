#pragma once
#include "platform/core/ScriptableObject.h"

/// One authored layout of the finish zone; its asset name is what analytics report.
class FinishZonePlacementData : public ScriptableObject {};
