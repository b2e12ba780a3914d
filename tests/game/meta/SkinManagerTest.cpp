/*
 * Runs the skin list and the shop's preview model against the shipped skin prefabs. One test walks
 * through the skins and selects them by collectible id, the other hands freshly instantiated skins
 * to the preview transformer and checks what is left of a racer on them. Both load real assets, so
 * changing a skin's id, rarity or path can break them without a change in code.
 */
#include "game/meta/SkinManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/meta/ShopPreviewModelTransformer.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/KeepWorldRotation.h"
#include "game/racers/SkinInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace {
/// The shipped skins.
class SkinsTest : public ::testing::Test {
protected:
    // Points the resources at the source tree's own assets, so the tests do not depend on the
    // working directory. It must be done before a test loads a skin.
    void SetUp() override { Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets"); }
    Engine m_Engine;
};

TEST_F(SkinsTest, EverySkinIsARacerOfItsOwnAndAnUnknownIdChangesNothing) {
    auto* skins = GameObject::Create("SkinManager")->AddComponent<SkinManager>();
    ASSERT_GE(skins->SkinPrefabs().size(), 13u);
    // Indexed by the rarity's numeric value, so the enum has to stay within 0 to 2; a fourth
    // rarity needs a larger array.
    int rarities[3] = {};
    for (const SkinInfo* skin : skins->SkinPrefabs()) {
        ASSERT_NE(skin->m_PlayerController.get(), nullptr) << skin->gameObject()->name();
        ++rarities[int(skin->m_SkinRarity)];
    }
    for (int count : rarities) EXPECT_GE(count, 3);
    EXPECT_EQ(skins->GetCurrentPlayerPrefab(), nullptr) << "no skin until the shop reports one";
    // Selection goes by collectible id. The unknown 4242 further down must keep the skin chosen
    // here and not clear it, so the same prefab pointer is expected afterwards.
    skins->OnSkinSelected(110);
    PlayerController* robot = skins->GetCurrentPlayerPrefab();
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->GetComponent<SkinInfo>()->m_CollectibleId, 110);
    skins->OnSkinSelected(4242);
    EXPECT_EQ(skins->GetCurrentPlayerPrefab(), robot);
    // The answer is -1 and not 0, so a missing shop can be told from a shop with nothing unlocked.
    EXPECT_EQ(skins->GetUnlockedSkinCount(), -1) << "without the shop";
}

TEST_F(SkinsTest, TheShowroomModelIsInertAndOnlyANewSkinThrowsConfetti) {
    GameObject* showroom = GameObject::Create("Showroom");
    // Kept inactive until the default skin and the confetti are assigned, so the transformer first
    // becomes active with both in place.
    showroom->SetActive(false);
    auto* transformer = showroom->AddComponent<ShopPreviewModelTransformer>();
    transformer->defaultSkin = Resources::Load<SkinInfo>("Skins/Default");
    auto* confetti = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
    transformer->confetti = confetti;
    showroom->SetActive(true);
    struct Case {
        const char* skin;
        bool confetti;
    };
    // The order matters, as each skin is compared with the one shown before it. The default counts
    // as already shown, the frog is new and throws confetti, and the same frog again does not.
    for (const Case& c : {Case{"Skins/Default", false}, Case{"Skins/Frog", true}, Case{"Skins/Frog", false}}) {
        SCOPED_TRACE(c.skin);
        // Also clears what the last case emitted, so that isPlaying below tells about this model
        // alone.
        confetti->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        GameObject* model = Instantiate(Resources::Load<GameObject>(c.skin), showroom->transform());
        transformer->OnPreviewObjectInstantiated(model);
        // Checked with no frame in between: the transformer has to remove the racer's components
        // within the call, before they get a chance to run.
        EXPECT_EQ(model->GetComponent<HumanPlayerController>(), nullptr);
        EXPECT_TRUE(model->GetComponentsInChildren<KeepWorldRotation>(true).empty());
        for (const Rigidbody* body : model->GetComponentsInChildren<Rigidbody>(true)) EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(model->layer(), LayerMask::NameToLayer("Showroom/Model"));
        // The model was instantiated under the showroom, so the transformer must have detached it.
        EXPECT_EQ(model->transform()->parent(), nullptr);
        EXPECT_EQ(confetti->isPlaying(), c.confetti);
        // Being detached, the model would not go away with the showroom, and it has to be gone
        // before the next one is made.
        Object::DestroyImmediate(model);
    }
}
}  // namespace
