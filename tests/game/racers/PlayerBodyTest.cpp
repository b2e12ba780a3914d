/*
 * Checks the parts that hang on a racer's body: legs, parachute, label, colours, and the helpers
 * that follow, lean or ignore collisions. Most tests spawn a racer on a floor, change one thing,
 * and compare transforms or materials with values noted beforehand. Animated changes need several
 * steps to finish, while followers are checked after a single short frame. The last tests use bare
 * boxes and no racer at all.
 */
#include "game/racers/PlayerBody.h"

#include <cmath>

#include "game/meta/IncrementalManager.h"
#include "game/racers/CollisionIgnorer.h"
#include "game/racers/FollowPlayer.h"
#include "game/racers/KeepWorldRotation.h"
#include "game/racers/PlayerColorData.h"
#include "game/racers/PlayerLeg.h"
#include "game/racers/PlayerLegVisual.h"
#include "game/racers/PlayerVisual.h"
#include "game/racers/RacerScene.h"
#include "game/racers/RotateBasedOnVelocity.h"
#include "game/ui/PlayerHUD.h"
#include "platform/legs/LegSkeleton.h"
#include "platform/legs/LegStep.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

using Mode = PlayerController::EPlayerMoveMode;

using PlayerBodyTest = RacerScene;

/// Degrees about the vertical from straight ahead, in [0, 360).
float Heading(const Vector3& point) { return Mathf::Repeat(std::atan2(point.x, point.z) * Mathf::c_Rad2Deg, 360); }

TEST_F(PlayerBodyTest, LegsSpreadEvenlyBySlotAsLegsAreRemovedAndAdded) {
    struct Case {
        int legs;
        std::vector<float> headings;  // of the active legs' rest points, by slot
    };
    // Slots lie 360 / legs degrees apart, so with three legs slot 2 is at 240. The cases run in
    // order on one body, which covers removing a leg, growing past the template's four and
    // shrinking again.
    const Case cases[] = {
        {4, {0, 90, 180, 270}},
        {3, {0, 120, 240}},
        {6, {0, 60, 120, 180, 240, 300}},
        {2, {0, 180}},
    };
    AddFloor();
    PlayerController* racer = Spawn();
    auto* body = racer->GetComponent<PlayerBody>();
    auto* visual = racer->GetComponent<PlayerVisual>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legs);
        body->SetLegs(c.legs);
        EXPECT_EQ(body->ActiveLegs(), c.legs);
        std::vector<float> headings;
        for (const Ref<PlayerLeg>& leg : body->m_Legs) {
            // Legs that are taken away stay in the list and are only marked unused, so they have
            // to be skipped here.
            if (!leg->IsUsed()) continue;
            headings.push_back(Heading(leg->m_Step->restPoint()));
            // The leg's own transform and the rest point of its step must turn together, or the
            // foot would aim for a place away from its hip.
            EXPECT_NEAR(Heading(leg->transform()->localPosition()), headings.back(), 0.01f);
            EXPECT_NEAR(leg->m_Step->restPoint().y, -1, 1e-4f);  // the height stays
        }
        ASSERT_EQ(headings.size(), c.headings.size());
        for (size_t i = 0; i < headings.size(); ++i) EXPECT_NEAR(headings[i], c.headings[i], 0.01f) << "slot " << i;
    }
    // The two legs beyond the template's four are copies with visuals of their own, rolled away with the rest.
    ASSERT_EQ(body->m_Legs.size(), 6u);
    EXPECT_EQ(visual->m_DeactivatingElements.size(), 6u);
    EXPECT_EQ(visual->m_RetractableElements.size(), 6u);
    EXPECT_NE(body->m_Legs[5]->m_Instance.get(), body->m_Legs[0]->m_Instance.get());
    // A copied skeleton must drive the bones of its own visual; bones still tied to the template
    // would move the first leg instead.
    EXPECT_EQ(body->m_Legs[5]->m_Skel->bones()[0].get(), body->m_Legs[5]->m_Instance->m_Bones[0].get());
}

TEST_F(PlayerBodyTest, RollingSwitchesLegsOffAtOnceAndShrinksThemWalkingBringsThemBack) {
    AddFloor();
    PlayerController* racer = Spawn();
    Race();
    auto* visual = racer->GetComponent<PlayerVisual>();
    Transform* legVisual = visual->m_RetractableElements[0];
    GameObject* leg = visual->m_DeactivatingElements[0];
    Step(20);  // past the minimum leg time

    racer->ChangeMoveMode(Mode::ROLL);
    // One step is enough for the leg object and the stepper to go off, while the visual's scale
    // takes longer to reach zero.
    Step();
    EXPECT_FALSE(leg->activeSelf());
    EXPECT_FALSE(racer->m_Stepper->enabled());
    Step(5);
    float shrinking = legVisual->localScale().x;
    // Six steps after the switch the leg is still part way, which tells a gradual shrink from a
    // jump to zero.
    EXPECT_GT(shrinking, 0.05f);
    EXPECT_LT(shrinking, 0.95f);
    Step(10);
    EXPECT_NEAR(legVisual->localScale().x, 0, 1e-4f);

    racer->ChangeMoveMode(Mode::WALK);
    Step();
    EXPECT_TRUE(leg->activeSelf());
    EXPECT_TRUE(racer->m_Stepper->enabled());
    // Growing back is quicker than shrinking: after the same six steps the scale is already full.
    Step(5);
    EXPECT_NEAR(legVisual->localScale().x, 1, 1e-4f);
}

TEST_F(PlayerBodyTest, ParachuteOpensAtTheUpgradeSizeAndLiftsTheLabelByTwiceIt) {
    struct Case {
        bool upgrades;  // an upgrade manager in the scene, parachute size 1 → 2 over 10 levels
        int level;
        float size;
    };
    // The size runs evenly from 1 to 2 over ten levels, so level 5 gives 1 + 5 / 10 = 1.5. Without
    // a manager the level counts for nothing and the size is 1.
    for (Case c : {Case{true, 5, 1.5f}, Case{true, 10, 2}, Case{true, 0, 1}, Case{false, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.upgrades << " level " << c.level);
        // The manager is handed a plain pointer to this, so it is held here until the turn ends,
        // after NextCase.
        auto effects = ScriptableObject::CreateInstance<IncrementalEffectData>();
        effects->m_ParachuteSizeStats.m_MaxLevel = 10;
        effects->m_ParachuteSizeStats.m_MinMaxValues = {1, 2};
        if (c.upgrades)
            GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>()->m_EffectData = effects.get();
        AddFloor();
        PlayerController* racer = Spawn();
        racer->m_ParachuteLevel = c.level;
        auto* visual = racer->GetComponent<PlayerVisual>();
        // Copied before opening, since the label's offset itself is what the parachute changes.
        Vector3 base = racer->m_HUD->m_PositionOffset;
        Transform* parachute = visual->m_GlideElements[0];

        visual->OnGlide(true);
        Step(15);
        // At size 1.5 the label rises by 3.
        EXPECT_NEAR(racer->m_HUD->m_PositionOffset.y, base.y + 2 * c.size, 1e-4f);
        EXPECT_NEAR(parachute->localScale().x, c.size, 1e-4f);
        EXPECT_TRUE(visual->gliding());

        visual->OnGlide(false);
        Step(15);
        EXPECT_NEAR(racer->m_HUD->m_PositionOffset.y, base.y, 1e-4f);
        EXPECT_NEAR(parachute->localScale().x, 0, 1e-4f);
        NextCase();
    }
}

TEST_F(PlayerBodyTest, ColourSetPaintsItsSlotsAndLeavesTheOthersAsAuthored) {
    AddFloor();
    PlayerController* racer = Spawn();
    auto main = ScriptableObject::CreateInstance<Material>();
    auto colors = ScriptableObject::CreateInstance<PlayerColorData>();
    colors->m_UIColor = Color::green;
    colors->m_MainColor = main.get();  // no detail, no legs material
    Renderer* bodyRenderer = racer->transform()->Find("Body/Visual")->GetComponent<Renderer>();
    Renderer* eye = racer->transform()->Find("Body/Visual/EyeLeft")->GetComponent<Renderer>();
    auto* firstLeg = racer->GetComponent<PlayerBody>()->m_Legs[0]->m_Instance.get();
    Renderer* legSegment = firstLeg->transform()->Find("Hip/UpperSegment")->GetComponent<Renderer>();
    // Noted before painting, so that an untouched slot can be told by the identical material
    // pointer.
    Material* eyeBefore = eye->sharedMaterial();
    Material* legBefore = legSegment->sharedMaterial();

    // Slots for which the set has no material keep their own, here the eye and the leg. The UI
    // colour ends up on the racer itself, not on a renderer.
    colors->ChangeColor(racer->gameObject());
    EXPECT_EQ(bodyRenderer->sharedMaterial(), main.get());
    EXPECT_EQ(eye->sharedMaterial(), eyeBefore);
    EXPECT_EQ(legSegment->sharedMaterial(), legBefore);
    EXPECT_EQ(racer->Color.g, 1);
    EXPECT_EQ(racer->Color.r, 0);
}

TEST_F(PlayerBodyTest, ParachuteRidesWithTheBodyWithoutTurningWithIt) {
    AddFloor();
    PlayerController* racer = Spawn();
    Transform* anchor = racer->transform()->Find("ParachuteAnchor");
    Quaternion upright = anchor->rotation();
    // Measured while the body is still upright; the same offset, unturned, is expected after the
    // roll.
    Vector3 offset = anchor->position() - Body(racer).position();
    // A quarter roll makes the difference plain: an offset pointing straight up would point
    // sideways if it turned with the body.
    Body(racer).SetPositionAndRotation({3, 4, 5}, Quat::Euler(0, 0, 90));
    m_Engine->Frame(0.001f);  // no physics step: the body stays where it was put
    EXPECT_LT(Quat::Angle(anchor->rotation(), upright), 1e-3f);
    EXPECT_NEAR(Vec3::Distance(anchor->position(), Vector3(3, 4, 5) + offset), 0, 1e-4f);
}

TEST_F(PlayerBodyTest, FollowerKeepsTheOffsetItHadFromTheFirstHumanRacer) {
    AddFloor();
    PlayerController* first = Spawn({0, 0, 0});
    auto* follower = GameObject::Create("Backdrop")->AddComponent<FollowPlayer>();
    follower->transform()->SetPosition({0, 10, 50});
    Vector3 offset = follower->transform()->position() - Body(first).position();
    // The first racer fixes the offset, about 50 ahead in z. Taking it anew from the second racer
    // at z 20 would give about 30.
    follower->OnHumanPlayerInstantiated(first);
    PlayerController* second = Spawn({4, 0, 20});
    follower->OnHumanPlayerInstantiated(second);
    Place(second, {4, 1, 30});
    // With the second racer at z 30, the kept offset puts the follower near z 80.
    m_Engine->Frame(0.02f);
    EXPECT_NEAR(Vec3::Distance(follower->transform()->position(), Body(second).position() + offset), 0, 0.02f);
}

}  // namespace

namespace {

using RacerPartsTest = RacerScene;

TEST_F(RacerPartsTest, PartLeansWithForwardSpeedUpToItsFullLeanAndNotBackward) {
    struct Case {
        float forward;
        float expectedX;  // degrees, from 0 at rest to 30 at 10 m/s
    };
    // 5 m/s is half of the full speed and gives half the lean, 15 degrees. 25 m/s is held at 30,
    // and moving backward stays at 0 instead of leaning the other way.
    const Case cases[] = {{0, 0}, {5, 15}, {10, 30}, {25, 30}, {-5, 0}};
    GameObject* body = AddBox("Body", {0, 50, 0}, {1, 1, 1});
    auto* rb = body->AddComponent<Rigidbody>();
    // Without gravity the velocity stays purely forward, as each case sets it.
    rb->SetUseGravity(false);
    GameObject* part = GameObject::Create("Flag");
    auto* lean = part->AddComponent<RotateBasedOnVelocity>();
    lean->m_LinkedRB = rb;
    lean->m_RotationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    lean->m_MaxVelocityRotation = {30, 0, 0};
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward);
        rb->SetVelocity({0, 0, c.forward});
        m_Engine->Frame(0.001f);
        EXPECT_NEAR(part->transform()->localEulerAngles().x, c.expectedX, 0.01f);
    }
}

TEST_F(RacerPartsTest, IgnorerLetsItsCollidersPassThroughEachOther) {
    // The run without an ignorer is the control: it proves that the boxes do collide unless told
    // otherwise.
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        GameObject* shelf = AddBox("Shelf", {0, 0, 0}, {4, 1, 4}, "Default");
        GameObject* crate = AddBox("Crate", {0, 2, 0}, {1, 1, 1}, "Default");
        crate->AddComponent<Rigidbody>();
        if (ignore) {
            auto* ignorer = GameObject::Create("Ignorer")->AddComponent<CollisionIgnorer>();
            ignorer->m_Colliders.emplace_back(crate->GetComponent<Collider>());
            ignorer->m_CollidersToIgnore.emplace_back(shelf->GetComponent<Collider>());
        }
        // 1.2 s of free fall at 9.81 m/s² is about 7 m, taking the crate from 2 to about -5, well
        // below the limit. If it lands, it rests at 1: half the shelf plus half the crate.
        Step(60);
        if (ignore)
            EXPECT_LT(crate->transform()->position().y, -3);
        else
            EXPECT_NEAR(crate->transform()->position().y, 1, 0.05f);
        NextCase();
    }
}

}  // namespace
