/*
 * Strips a freshly made racer copy of its behaviour and poses it for the shop, then decides
 * whether it deserves confetti. The work runs in order: remove components, set layers and physics,
 * aim the legs, detach and turn the root, place the body. A preference per skin remembers the
 * first look, and Awake sets the default skin's in advance.
 */
#include "game/meta/ShopPreviewModelTransformer.h"

#include <fmt/format.h>

#include "framework/utilities/PositionController.h"
#include "game/racers/FeverController.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/KeepWorldRotation.h"
#include "game/racers/SkinInfo.h"
#include "game/ui/PlayerHUD.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStepper.h"
#include "platform/math/Quat.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"

namespace {
// The model shows its side to the camera.
constexpr float c_ShowroomTurn = 90;

// Id 7 gives "unlocked_7"; Awake and the preview must build the same key, or the default skin
// would throw confetti.
std::string UnlockKey(int collectibleId) {
    return fmt::format(fmt::runtime(ShopPreviewModelTransformer::c_UnlockSkinFormat), collectibleId);
}
}  // namespace

void ShopPreviewModelTransformer::Awake() {
    if (const SkinInfo* skin = defaultSkin) PlayerPrefs::SetInt(UnlockKey(skin->m_CollectibleId), 1);
}

template <class T> void ShopPreviewModelTransformer::DestroyComponent(GameObject& object) {
    // At once: the model must never run a racer's step or read the pointer.
    if (T* component = object.GetComponent<T>()) Object::DestroyImmediate(component);
}

void ShopPreviewModelTransformer::OnPreviewObjectInstantiated(GameObject* previewInstance) {
    if (!previewInstance) return;
    GameObject& model = *previewInstance;
    // May be null; the steps that concern the legs are then skipped.
    LegStepper* stepper = model.GetComponentInChildren<LegStepper>(true);
    DestroyComponent<HumanPlayerController>(model);
    DestroyComponent<QuilloPackages::Tech::PositionController>(model);
    DestroyComponent<FeverController>(model);
    // The HUD goes with its whole game object, not just the component.
    if (PlayerHUD* hud = model.GetComponentInChildren<PlayerHUD>(true)) Object::DestroyImmediate(hud->gameObject());

    const int modelLayer = LayerMask::NameToLayer("Showroom/Model");
    model.SetLayer(modelLayer);
    for (Transform* part : model.GetComponentsInChildren<Transform>(true)) part->gameObject()->SetLayer(modelLayer);
    // Kinematic bodies ignore forces and gravity, so the model stays where it is put.
    for (Rigidbody* body : model.GetComponentsInChildren<Rigidbody>(true)) body->SetIsKinematic(true);
    m_CachedKwr = model.GetComponentsInChildren<KeepWorldRotation>(true);
    for (KeepWorldRotation* keeper : m_CachedKwr) Object::DestroyImmediate(keeper);
    // The pointers refer to components destroyed just above and must not be kept.
    m_CachedKwr.clear();

    if (stepper) {
        stepper->SetGroundMask(LayerMask::GetMask({"Showroom/Floor"}));
        if (Transform* target = stepper->target()) target->SetLocalPosition(targetOffset);
    }
    Transform* root = model.transform();
    // The parent's position has to be taken before the root is detached, since there is no parent
    // to ask afterwards.
    if (Transform* parent = root->parent()) root->SetPosition(parent->position());
    root->SetParent(nullptr);
    root->SetLocalScale(Vector3(1, 1, 1));
    // The turn multiplies from the left, so it adds to the model's own rotation about the world's
    // y axis: a yaw of 30 becomes 120.
    root->SetRotation(Quat::Euler(Vector3(0, c_ShowroomTurn, 0)) * root->rotation());
    if (stepper) stepper->transform()->SetLocalPosition(bodyOffset);

    const SkinInfo* skin = model.GetComponent<SkinInfo>();
    if (!skin) return;
    const std::string key = UnlockKey(skin->m_CollectibleId);
    // The key's presence alone counts, not its value. It is written before the confetti plays and
    // even when none is set, so later previews of this skin stop here.
    if (PlayerPrefs::HasKey(key)) return;
    PlayerPrefs::SetInt(key, 1);
    if (ParticleSystem* burst = confetti) burst->Play();
}

void ShopPreviewModelTransformer::Visit(Archive& archive) {
    archive.Field("targetOffset", targetOffset);
    archive.Field("bodyOffset", bodyOffset);
    archive.Field("confetti", confetti);
    archive.Field("defaultSkin", defaultSkin);
}

REGISTER_COMPONENT(ShopPreviewModelTransformer)
