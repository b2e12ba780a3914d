#pragma once
#include "platform/core/Component.h"

namespace QuilloPackages::Tech::Structure {

/// Boots the framework in the scene: starts the data store and, once it has loaded, attaches every patch type
/// of the program. It updates the services after every frame's updates, pauses them with the focus, and writes
/// the data store (and the per-key file store) at pause, at quit and when it is destroyed.
class FabricTailor : public Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Initialize();
    void Shutdown();

    bool m_Disposed = false;
};

}  // namespace QuilloPackages::Tech::Structure
