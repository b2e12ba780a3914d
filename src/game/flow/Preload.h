#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/core/Archive.h"

/// The launcher in the first scene: sets the frame rate, starts the social network and loads the game scene.
class Preload : public SingletonMB<Preload> {
public:
    /// When set, remote settings decide when the game scene loads and the launcher loads nothing.
    bool useRemoteSettings = false;

    void Awake() override { LaunchGame(); }
    void Visit(Archive& archive) override { archive.Field("useRemoteSettings", useRemoteSettings); }

private:
    void LaunchGame();
    /// Loads the game scene (build index 1) when the launcher scene is the only one loaded.
    void LoadNextScene();
};
