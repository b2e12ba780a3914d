/*
 * Ties the road's spline reference to its archive field.
 */
#include "game/world/Road.h"

#include "platform/spline/Spline.h"

void Road::Visit(Archive& archive) { archive.Field("m_RoadSpline", m_RoadSpline); }

REGISTER_COMPONENT(Road)
