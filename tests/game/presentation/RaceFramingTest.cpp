#include "game/presentation/RaceFraming.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/presentation/MainCamera.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {
/// The shipped race camera chasing a field of floating bodies that the test moves at a steady speed, in a picture of
/// the size the case gives.
class RaceFramingTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(TUMBLELEG_SOURCE_DIR "/assets"); }
    void TearDown() override {
        m_Engine.reset();
        Screen::SetSize({540, 960});
        ProcessReset::ResetAll();
    }

    void StartScene(Vector2Int size) {
        m_Engine.reset();
        ProcessReset::ResetAll();
        Screen::SetSize(size);
        m_Engine = std::make_unique<Engine>();
        GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        auto* rig = Resources::Load<GameObject>("Scene/RaceCamera");
        ASSERT_NE(rig, nullptr);
        m_Rig = Instantiate(rig)->GetComponent<MainCamera>();
        m_Field.clear();
    }

    /// A racer whose body floats at that position; the first one is the human racer.
    PlayerController* AddRacer(const Vector3& position) {
        auto* racer = GameObject::Create("Racer")->AddComponent<PlayerController>();
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(racer->transform(), false);
        body->transform()->SetPosition(position);
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        racer->m_Body = body->transform();
        racer->m_RB = rb;
        m_Field.push_back(racer);
        return racer;
    }

    /// Announces the field and the course's lanes as the roster and the world do, and follows the human racer.
    void Announce(size_t lanes) {
        PlayerManager::OnPlayersInstantiated.Invoke(m_Field);
        m_Rig->SetTarget(m_Field.front());
        m_Rig->ApplyLaneLayout(lanes);
    }

    /// Runs that many seconds with every body at the forward speed; samples the framing after the first second,
    /// once the chase has settled.
    RaceFraming Race(float speed, float seconds) {
        RaceFraming framing;
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            for (const Ref<PlayerController>& racer : m_Field) racer->m_RB->SetVelocity({0, 0, speed});
            m_Engine->RunFrames(1);
            if (frame >= 60) framing.Sample(*m_Rig->GetCamera(), *m_Field.front(), m_Field);
        }
        return framing;
    }

    ViewPlacement Human() const { return PlaceInView(*m_Rig->GetCamera(), m_Field.front()->m_Body->position()); }

    std::unique_ptr<Engine> m_Engine;
    MainCamera* m_Rig = nullptr;
    std::vector<Ref<PlayerController>> m_Field;
};

TEST_F(RaceFramingTest, TheHumanRacerStaysInTheSafeAreaWithRivalsBesideItInEveryLaneLayoutAndWindowShape) {
    struct Case {
        const char* name;
        size_t lanes;
        Vector2Int size;
        std::vector<Vector3> rivals;  // offsets from the human racer's body
        float leastRivalsInView;
    };
    // Four lanes 7 m apart with the human racer in the outer one, and one lane with the field strung out along it.
    const std::vector<Vector3> fourLanes{{-7, 0, -6}, {-14, 0, 4}, {-21, 0, -2}};
    const std::vector<Vector3> oneLane{{0, 0, 4}, {0, 0, 8}, {0, 0, -3}, {0, 0, 14}, {0, 0, 20}, {0, 0, -8}};
    const Case cases[] = {
        {"four lanes, portrait", 4, {540, 960}, fourLanes, 1.5f},
        {"four lanes, landscape", 4, {1920, 1080}, fourLanes, 2.5f},
        {"four lanes, small landscape", 4, {1280, 720}, fourLanes, 2.5f},
        {"one lane, portrait", 1, {540, 960}, oneLane, 4},
        {"one lane, landscape", 1, {1920, 1080}, oneLane, 4},
        // The last rival left, level with the human racer three lanes away: the rig leans and backs off to show it.
        {"a last rival far across, portrait", 4, {540, 960}, {{-21, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartScene(c.size);
        const Vector3 start{0, 2.5f, 2};
        AddRacer(start);
        for (const Vector3& offset : c.rivals) AddRacer(start + offset);
        Announce(c.lanes);
        const RaceFraming framing = Race(12, 6);
        EXPECT_EQ(framing.HumanInView(), 1);
        EXPECT_GE(framing.MinEdge(), 0.12f);
        EXPECT_GE(framing.OpponentsInView(), c.leastRivalsInView);
        // A one-lane course is seen down its middle.
        if (c.lanes == 1) {
            EXPECT_NEAR(Human().screen.x, 0.5f, 0.03f);
        }
    }
}

TEST_F(RaceFramingTest, ARivalOutOfReachLeavesTheChaseAtItsLayoutsOffset) {
    StartScene({540, 960});
    PlayerController* human = AddRacer({0, 2.5f, 2});
    AddRacer({-21, 2.5f, -150});
    Announce(4);
    const RaceFraming framing = Race(0, 3);
    EXPECT_EQ(framing.OpponentsInView(), 0);
    const Vector3 offset = human->m_Body->position() - m_Rig->transform()->position();
    EXPECT_NEAR(offset.x, 3.5f, 0.01f);
    EXPECT_NEAR(offset.z, 19, 0.01f);
}

TEST(ViewPlacementTest, TheSafeAreaIsTheMiddleEightyPercentAcrossAndTenToNinetyUp) {
    struct Case {
        Vector2 screen;
        bool inFront, inView, inSafeArea;
        float edge;  // at an aspect of 0.5
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, true, true, true, 0.5f},    {{0.1f, 0.5f}, true, true, true, 0.1f},
        {{0.5f, 0.92f}, true, true, false, 0.16f}, {{0.95f, 0.5f}, true, true, false, 0.05f},
        {{1.1f, 0.5f}, true, false, false, -0.1f}, {{0.5f, 0.5f}, false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y << (c.inFront ? "" : " behind"));
        ViewPlacement placement;
        placement.inFront = c.inFront;
        placement.screen = c.screen;
        EXPECT_EQ(placement.InView(), c.inView);
        EXPECT_EQ(placement.InSafeArea(), c.inSafeArea);
        EXPECT_NEAR(placement.EdgeDistance(0.5f), c.edge, 1e-5f);
    }
}
}  // namespace
