#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/prefs/PlayerPrefs.h"

/// Saves changed preferences at the end of every frame, so a crash loses at most one frame of them.
class PrefsAutosave : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Persistence; }
    void EndFrame() override { PlayerPrefs::SaveIfDirty(); }
};
