#include "app/SkinPortraits.h"

#include <memory>

#include "framework/collectible/CollectibleConfigs.h"
#include "framework/data/Database.h"
#include "game/meta/ShopPreviewModelTransformer.h"
#include "game/presentation/MainCamera.h"
#include "game/ui/GameCollectibleTile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Sprite.h"

namespace {
// Far below the course, where no other camera looks; the models stand in a row this far apart.
const Vector3 c_Studio{0, -500, 0};
constexpr float c_Spacing = 10;
// The camera before the racer's face, a little above it; the racer turned to face the sun, lit as on a sunny
// course rather than against the light.
constexpr float c_CameraDistance = 5.5f, c_CameraHeight = 1.4f;
const Vector3 c_LookAt{0, 0.7f, 0};
constexpr float c_FieldOfView = 30;
constexpr int c_PortraitPixels = 256;
const Color c_Backdrop{0.80f, 0.88f, 1.0f, 1};
constexpr const char* c_SkinsFolder = "Skins/";

Vector3 Spot(size_t index) { return c_Studio + Vector3(float(index) * c_Spacing, 0, 0); }

/// Level, towards the sun (the course's forward without one).
Vector3 TowardsSun() {
    const Light* sun = Engine::Get().System<RenderWorld>().sun();
    Vector3 toward = sun ? -sun->transform()->forward() : Vec3::forward;
    toward.y = 0;
    return glm::length(toward) > 1e-3f ? glm::normalize(toward) : Vec3::forward;
}
}  // namespace

void SkinPortraitStudio::Begin(ShopPreviewModelTransformer& inert) {
    using QuilloPackages::Tool::Collectible::CollectibleConfig;
    const auto configs = QuilloPackages::Tool::Data::Database::GetData<CollectibleConfig>().value_or(
        std::vector<std::shared_ptr<CollectibleConfig>>{});
    // Each model is a whole racer made at the top of the scene, which takes itself for the one that races and
    // becomes the race camera's target; the camera goes back to the racer it followed.
    MainCamera* raceCamera = MainCamera::Instance();
    PlayerController* followed = raceCamera ? raceCamera->Target() : nullptr;
    for (const auto& config : configs) {
        if (!config->enable || config->prefab.rfind(c_SkinsFolder, 0) != 0) continue;
        const GameObject* prefab = Resources::Load<GameObject>(config->prefab);
        if (!prefab) continue;
        GameObject* model = Instantiate(prefab);
        model->transform()->SetPosition(Spot(m_Sitters.size()));
        model->transform()->SetRotation(Quat::LookRotation(TowardsSun()));
        inert.OnPreviewObjectInstantiated(model);
        m_Sitters.push_back({model, config->name});
    }
    if (raceCamera) raceCamera->SetTarget(followed);
    GameObject* cameraObject = GameObject::Create("PortraitCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->m_ClearFlags = CameraClearFlags::SolidColor;
    camera->m_BackgroundColor = c_Backdrop;
    camera->m_CullingMask = 1 << LayerMask::NameToLayer("Showroom/Model");
    camera->SetFieldOfView(c_FieldOfView);
    // Only its pictures: it draws nothing of the frames.
    camera->SetEnabled(false);
    m_Camera = cameraObject;
    m_Frames = 0;
}

bool SkinPortraitStudio::Step() {
    if (++m_Frames < c_SettleFrames) return false;
    TakePictures();
    for (const Sitter& sitter : m_Sitters)
        if (GameObject* model = sitter.model) Object::Destroy(model);
    m_Sitters.clear();
    if (GameObject* camera = m_Camera) Object::Destroy(camera);
    // Tiles made before the pictures take them now.
    for (GameCollectibleTile* tile : FindObjectsOfType<GameCollectibleTile>(true)) tile->Refresh();
    return true;
}

void SkinPortraitStudio::TakePictures() {
    GameObject* cameraObject = m_Camera;
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    if (!camera) return;
    RenderWorld& world = Engine::Get().System<RenderWorld>();
    const Vector3 offset = TowardsSun() * c_CameraDistance + Vec3::up * c_CameraHeight;
    for (size_t i = 0; i < m_Sitters.size(); ++i) {
        cameraObject->transform()->SetPosition(Spot(i) + offset);
        cameraObject->transform()->SetRotation(Quat::LookRotation(c_LookAt - offset));
        Texture2D picture = world.DrawPicture(*camera, c_PortraitPixels);
        if (picture.width <= 0) continue;
        const Rect pixels{0, 0, float(picture.width), float(picture.height)};
        Sprites::Register(std::make_unique<Sprite>(GameCollectibleTile::PortraitSprite(m_Sitters[i].skinName),
                                                   std::make_shared<Texture2D>(std::move(picture)), pixels));
    }
}
