#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/core/Archive.h"

class Spline;

/// The course's road: the spline along its centre, whose tangent racers follow to orient themselves.
class Road : public SingletonMB<Road> {
public:
    Ref<Spline> m_RoadSpline;

    void Visit(Archive& archive) override;
};
