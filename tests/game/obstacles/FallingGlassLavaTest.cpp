/*
 * Tests three obstacles in a stepped physics scene: blocks that drop when a racer passes, panes
 * that shatter and raise a multiplier, and lava that opens under its victim. Helpers build each
 * obstacle in code, Step advances the scene and Race starts the running. Blocks and lava are
 * watched through stepping, while the glass gets its trigger calls directly. Tests that loop over
 * cases rebuild the scene between them.
 */
#include "game/obstacles/FallingObstacleController.h"
#include "game/obstacles/Glass.h"
#include "game/obstacles/Lava.h"
#include "game/obstacles/ObstacleScene.h"
#include "platform/core/Random.h"
#include "platform/math/Vec.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace {

using FallingObstacleTest = ObstacleScene;

/// A block held 3 m up over lane x, released when that lane's racer passes z = triggerZ.
FallingObstacleController* FallingBlock(float x, float triggerZ, float intensity = 0, Vector2 offset = Vector2(0)) {
    // The root is inactive while it is put together, so the controller wakes with its bodies,
    // trigger and push already set. The block hangs 10 m beyond the trigger point.
    GameObject* root = GameObject::Create("Falling");
    root->SetActive(false);
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetParent(root->transform());
    block->transform()->SetPosition({x, 3, triggerZ + 10});
    block->AddComponent<BoxCollider>();
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->transform()->SetParent(root->transform());
    trigger->transform()->SetPosition({x, 0, triggerZ});
    auto* falling = root->AddComponent<FallingObstacleController>();
    falling->m_Obstacles = {block->AddComponent<Rigidbody>()};
    falling->m_TriggerPosition = trigger->transform();
    falling->m_ForceIntensity = intensity;
    falling->m_RandomOffset = offset;
    root->SetActive(true);
    return falling;
}

// A held block is kinematic, and the controller lets it go by switching that off.
bool Released(const FallingObstacleController* falling) { return !falling->m_Obstacles[0]->isKinematic(); }

// The blocks stand a little off the lanes: the one at x = -7.2 has to react to the racer placed at
// x = -7, while the one at 0.4 ignores that racer although it has passed z = 20. The trigger at z
// = -5 lies behind the start, so its block drops on the first step of the race.
TEST_F(FallingObstacleTest, EachLaneDropsWhenItsOwnRacerReachesTheTriggerPoint) {
    PlayerManager* roster = Roster();
    FallingObstacleController* human = FallingBlock(0.4f, 20);
    FallingObstacleController* second = FallingBlock(-7.2f, 20);
    FallingObstacleController* passed = FallingBlock(-14, -5);  // its racer is past it when the race starts
    Step();
    EXPECT_FALSE(Released(human));
    Race();
    Step();
    EXPECT_TRUE(Released(passed));
    EXPECT_FALSE(Released(human));
    PlayerController* secondRacer = roster->Players()[1];
    Place(secondRacer, {-7, 1, 25});
    Step();
    EXPECT_TRUE(Released(second));
    EXPECT_FALSE(Released(human));
    // A block still held must not drift at all, so its position is compared exactly after ten more
    // steps.
    Vector3 held = human->m_Obstacles[0]->transform()->position();
    Step(10);
    EXPECT_EQ(human->m_Obstacles[0]->transform()->position(), held);
}

TEST_F(FallingObstacleTest, PushIsTheIntensityPlusAnOffsetDrawnPerBody) {
    Roster();
    // A fixed seed makes the drawn offsets the same on each run.
    Random::InitState(7);
    // All triggers lie at z = -5, behind the racers, so every block is released on the same step
    // and the speeds can be compared after one Step.
    for (int i = 0; i < 5; ++i) FallingBlock(float(i) * 0.01f, -5, 5, {0, 2});
    FallingObstacleController* drop = FallingBlock(0, -5);
    Race();
    Step();
    for (FallingObstacleController* falling : FindObjectsOfType<FallingObstacleController>()) {
        float speed = Vec3::Magnitude(falling->m_Obstacles[0]->velocity());
        if (falling == drop) {
            EXPECT_LT(speed, 0.5f);  // no push: only gravity's first step
        } else {
            // With intensity 5 and an offset between 0 and 2 the push lies between 5 and 7; the
            // margin of 0.5 on both sides takes in gravity's first step.
            EXPECT_GE(speed, 5 - 0.5f);  // a 1 kg body: the impulse is its speed, less one step of gravity
            EXPECT_LE(speed, 7 + 0.5f);
        }
    }
}

TEST_F(FallingObstacleTest, WithoutRacersItLogsAndNeverDrops) {
    LogCapture capture;
    FallingObstacleController* falling = FallingBlock(0, -5);
    Race();
    Step(3);
    EXPECT_FALSE(Released(falling));
    // Three steps run but the message is expected once, so the search for a racer must not log on
    // every step.
    EXPECT_EQ(capture.Count(LogLevel::Info, "Could not find player"), 1);
}

/// A pane 4 m wide at z = 10 with three shards and a multiplier.
class GlassTest : public ObstacleScene {
protected:
    // Builds the pane inactive, so it wakes with its shards, mesh and multiplier assigned. The
    // shards rest at local x = -1, 0 and 1 and y = 1, the places the reset test expects them to
    // return to.
    Glass* Pane(int multiplier) {
        GameObject* root = GameObject::Create("Glass");
        root->SetActive(false);
        root->transform()->SetPosition({0, 0, 10});
        root->AddComponent<BoxCollider>()->SetSize({4, 3, 0.2f});
        auto* glass = root->AddComponent<Glass>();
        for (int i = 0; i < 3; ++i) {
            GameObject* shard = GameObject::Create("Shard");
            shard->transform()->SetParent(root->transform());
            shard->transform()->SetLocalPosition({float(i) - 1, 1, 0});
            shard->AddComponent<BoxCollider>()->SetSize({1, 1, 0.2f});
            shard->AddComponent<Rigidbody>();
            glass->m_Pieces.emplace_back(shard->transform());
        }
        GameObject* mesh = GameObject::Create("Intact");
        mesh->transform()->SetParent(root->transform());
        glass->m_UnbrokenGlassMesh = mesh->AddComponent<MeshRenderer>();
        glass->m_Multiplier = multiplier;
        root->SetActive(true);
        return glass;
    }
    // The collider that physics would report when the racer's body enters the pane. The body must
    // have at least one sphere collider under it, as the first is taken unchecked.
    static Collider* BodyCollider(PlayerController* racer) {
        return racer->m_Body->GetComponentsInChildren<SphereCollider>()[0];
    }
};

// The first racer gets the larger of its own multiplier and the pane's: 1 becomes 3, but 5 stays
// 5. The second racer passes a pane that is already broken and keeps its 1.
TEST_F(GlassTest, OnlyTheFirstRacerThroughRaisesItsMultiplierAndNeverLowersIt) {
    struct Case {
        int paneMultiplier, racerMultiplier, expected;
    };
    for (Case c : {Case{3, 1, 3}, Case{3, 5, 5}}) {
        Glass* glass = Pane(c.paneMultiplier);
        PlayerController* first = BareRacer("First");
        PlayerController* second = BareRacer("Second");
        first->Multiplier = c.racerMultiplier;
        Step();
        glass->OnTriggerEnter(BodyCollider(first));
        glass->OnTriggerEnter(BodyCollider(second));
        EXPECT_TRUE(glass->HasShattered());
        EXPECT_EQ(first->Multiplier, c.expected);
        EXPECT_EQ(second->Multiplier, 1);
        EXPECT_FALSE(glass->m_UnbrokenGlassMesh->enabled());
        for (const Ref<Transform>& shard : glass->m_Pieces) EXPECT_TRUE(shard->gameObject()->activeSelf());
        // Rebuilds the scene for the next case. The pair keeps the calls balanced, since the
        // framework tears down the scene that the last SetUp has made.
        TearDown();
        SetUp();
    }
}

TEST_F(GlassTest, ShardsFallenFarOrBehindTheCameraAreHiddenAndThePaneResetsAtTheMenu) {
    // The camera sits at the origin of a rig that follows the race, as in the game.
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetPosition({0, 9, 2});
    GameObject* camera = GameObject::Create("Main Camera");
    // With false the camera keeps its local pose, so it stands at the rig's place, z = 2 in the
    // world, while its local z is 0. The shard at z = 1 is behind it only by the world position; a
    // test on the local one would leave that shard visible.
    camera->transform()->SetParent(rig->transform(), false);
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    Glass* glass = Pane(2);
    PlayerController* racer = BareRacer("Racer");
    Step();
    glass->OnTriggerEnter(BodyCollider(racer));
    glass->m_Pieces[0]->SetPosition({0, -151, 12});  // fell off the course
    glass->m_Pieces[1]->SetPosition({0, 1, 1});      // behind the camera
    // The control case: ahead of the camera and 100 m down, this shard has to stay, so the depth
    // at which shards are hidden lies between 100 and 151 m.
    glass->m_Pieces[2]->SetPosition({0, -100, 12});
    Step();
    EXPECT_FALSE(glass->m_Pieces[0]->gameObject()->activeSelf());
    EXPECT_FALSE(glass->m_Pieces[1]->gameObject()->activeSelf());
    EXPECT_TRUE(glass->m_Pieces[2]->gameObject()->activeSelf());

    // A lost race closes the broken pane but does not restore it: the collider turns solid. The
    // return to the main menu makes it a trigger again and brings back the unbroken mesh.
    m_Fsm->ChangePhase(GamePhase::FAILURE);
    auto* pane = glass->GetComponent<BoxCollider>();
    EXPECT_TRUE(pane->enabled());
    EXPECT_FALSE(pane->isTrigger());  // a wall for those still running
    m_Fsm->ChangePhase(GamePhase::MAIN_MENU);
    EXPECT_FALSE(glass->HasShattered());
    EXPECT_TRUE(pane->isTrigger());
    EXPECT_TRUE(glass->m_UnbrokenGlassMesh->enabled());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(glass->m_Pieces[size_t(i)]->gameObject()->activeSelf());
        // The shards were moved in world space above, so their local places must have been
        // remembered by the glass and put back while they are hidden.
        EXPECT_EQ(glass->m_Pieces[size_t(i)]->localPosition(), Vector3(float(i) - 1, 1, 0));
    }
}

using LavaTest = ObstacleScene;

// The same surface is tried on two layers, and the layer alone decides: on the killing one the
// racer dies and the lava's collider goes off, on the floor layer the racer stands on it and the
// collider stays on.
TEST_F(LavaTest, OpensUnderTheRacerItKilledUntilThatRacerLivesAgain) {
    struct Case {
        const char* layer;
        bool dies;
    };
    for (Case c : {Case{"Gameplay/KillingObstacle", true}, Case{"Gameplay/Floor", false}}) {
        SCOPED_TRACE(c.layer);
        // A pit of lava 1 m below the course: walking racers find no floor over it and sink in.
        AddBox("Before", {0, -0.5f, -10}, {7, 1, 40});
        // The first floor ends at z = 10 and this one starts at z = 20. The lava fills the gap
        // with its top at y = -1, and the racer is placed inside it at z = 12.
        AddBox("After", {0, -0.5f, 40}, {7, 1, 40});
        GameObject* surface = AddBox("Lava", {0, -1.5f, 15}, {7, 1, 10}, c.layer);
        auto* lava = surface->AddComponent<Lava>();
        lava->m_Collider = surface->GetComponent<BoxCollider>();
        PlayerController* racer = Spawn();
        Race();
        Place(racer, {0, 0.5f, 12});
        // Gives the racer time to sink the metre to the surface and touch it before the result is
        // read.
        Step(50);
        EXPECT_EQ(racer->IsDead, c.dies);
        EXPECT_EQ(lava->m_Collider->enabled(), !c.dies);
        if (c.dies) {
            racer->IsDead = false;  // as a respawn leaves it
            Step();
            EXPECT_TRUE(lava->m_Collider->enabled());
        }
        // Each case needs a fresh scene, or the floors, lava and racer of the last one would still
        // stand in the same place.
        TearDown();
        SetUp();
    }
}

}  // namespace
