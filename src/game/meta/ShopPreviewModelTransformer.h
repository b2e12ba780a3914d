#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class GameObject;
class KeepWorldRotation;
class ParticleSystem;
class SkinInfo;

/// Turns the racer copy the shop makes for its preview into an inert showroom model: no input, no fever,
/// no HUD, no physics, standing on the showroom's floor, turned to show its side. The first look at a newly
/// bought skin throws confetti.
class ShopPreviewModelTransformer : public Component {
public:
    static constexpr const char* c_UnlockSkinFormat = "unlocked_{0}";

    /// The legs' target, relative to the model.
    Vector3 targetOffset{0, 0, 0};
    /// The body, relative to the model.
    Vector3 bodyOffset{0, 1, 0};
    Ref<ParticleSystem> confetti;
    /// Its first look throws no confetti.
    Ref<SkinInfo> defaultSkin;

    void OnPreviewObjectInstantiated(GameObject* previewInstance);

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    template <class T> static void DestroyComponent(GameObject& object);

    std::vector<KeepWorldRotation*> m_CachedKwr;
};
