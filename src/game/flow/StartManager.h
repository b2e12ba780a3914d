#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/StartMode.h"
#include "platform/core/Archive.h"

/// Chooses the special race start once per scene life.
class StartManager : public SingletonMB<StartManager> {
public:
    /// Chooses the start mode on the first call: the default, or the pinball start in "PinballStart".
    void Setup();
    /// The start mode of this scene life.
    StartMode CurrentStartMode() const { return m_CurrentStartMode; }

    void Visit(Archive& archive) override;

    /// The start mode when the cohort does not ask for the pinball start.
    StartMode m_DefaultStartMode = StartMode::None;

private:
    StartMode m_CurrentStartMode = StartMode::None;
    bool m_IsInit = false;
};
