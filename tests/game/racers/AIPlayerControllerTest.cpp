/*
 * Runs computer racers through their decisions in a stepped physics scene. Hints are AISegments
 * placed in a chunk; Generated() announces the chunk, after which AIManager::GetInfos returns the
 * hints over a z position and GetSegmentToUse picks one for a given skill. The driver tests
 * therefore add hints first, then call Generated(), spawn a racer and start the race. The last two
 * tests use a whole field with hand-set ranks to check the help for racers far behind and the
 * braking of those ahead of the human.
 */
#include "game/racers/AIPlayerController.h"

#include <cmath>
#include <vector>

#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/racers/AIManager.h"
#include "game/racers/AISegment.h"
#include "game/racers/RacerScene.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace {
using Mode = PlayerController::EPlayerMoveMode;
using Action = AISegment::EActionType;

/// The shipped racers under an AI manager and a roster whose ranking is left to the test.
class AIPlayerControllerTest : public RacerScene {
protected:
    void SetUp() override {
        RacerScene::SetUp();
        m_Manager = GameObject::Create("AIManager")->AddComponent<AIManager>();
        m_Chunk = GameObject::Create("Chunk")->AddComponent<WorldChunk>();
    }

    /// A hint in the test chunk over [startZ, endZ].
    AISegment* AddSegment(float startZ, float endZ, Action action, float weight = 1, float skill = 0,
                          float sweetSpot = 0) {
        GameObject* start = GameObject::Create("Segment");
        start->transform()->SetParent(m_Chunk->transform());
        start->transform()->SetPosition({0, 0, startZ});
        GameObject* end = GameObject::Create("End");
        end->transform()->SetParent(start->transform());
        // endZ is a world position, not a length: the walk hint made with 15 and 30 reports its
        // end at 30.
        end->transform()->SetPosition({0, 0, endZ});
        auto* segment = start->AddComponent<AISegment>();
        segment->m_SegmentEnd = end->transform();
        segment->m_Action = action;
        segment->m_Weight = weight;
        segment->m_Skill = skill;
        segment->m_SweetSpotDistance = sweetSpot;
        return segment;
    }
    // Call this after the hints are in place and switched on or off as the test needs, since it is
    // what announces the chunk holding them.
    void Generated() { WorldGenerator::OnWorldGenerated.Invoke({m_Chunk}); }

    /// A roster of the human racer and `computers` computer racers, ranked by hand.
    void BuildField(int computers) {
        auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        roster->m_DefaultHumanPrefab =
            Resources::Load<GameObject>("Racers/HumanRacer")->GetComponent<PlayerController>();
        roster->m_AIPrefab = Resources::Load<GameObject>("Racers/ComputerRacer")->GetComponent<PlayerController>();
        roster->m_AINumber = computers;
        roster->m_PseudoPool = {"A", "B", "C", "D"};
        roster->Setup();
        // Setup has built the racers by now. Disabling the roster keeps its updates from
        // overwriting the ranks that tests assign by hand.
        roster->SetEnabled(false);
        Step();
        m_Human = roster->HumanPlayer();
        // Index 0 is the human racer. The others come from the computer prefab, which is what
        // makes the static_cast valid.
        for (size_t i = 1; i < roster->Players().size(); ++i)
            m_AIs.push_back(static_cast<AIPlayerController*>(roster->Players()[i].get()));
    }

    AIManager* m_Manager = nullptr;
    WorldChunk* m_Chunk = nullptr;
    PlayerController* m_Human = nullptr;
    std::vector<AIPlayerController*> m_AIs;
};

TEST_F(AIPlayerControllerTest, HintsCoverTheirStretchAndOnlyRacersMoreSkilledThanTheHintUseThem) {
    AddSegment(10, 20, Action::ROLL, 1, 0.5f);
    AISegment* walk = AddSegment(15, 30, Action::WALK, 1, 0.2f);
    AISegment* inactive = AddSegment(0, 40, Action::JUMP);
    // This hint spans 0 to 40 and so lies over every point tested. The count of 0 at z = 5 shows
    // that inactive hints are left out.
    inactive->gameObject()->SetActive(false);
    Generated();

    struct Case {
        float z, skill;
        size_t covering;  // hints over the point, before the skill test
        AISegment* chosen;
        float zoneCovered;
    };
    const Case cases[] = {
        {5, 0.9f, 0, nullptr, -Mathf::c_Infinity},   // no hint there
        {15, 0.5f, 2, walk, 30},                     // skill equal to the roll hint's: only the walk is usable
        {30, 0.2f, 1, nullptr, -Mathf::c_Infinity},  // end included, but the skill is not above the hint's
        {20, 0.6f, 2, nullptr, 0},                   // both usable: one is drawn (checked below)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        AIPointInfos& infos = m_Manager->GetInfos(c.z);
        EXPECT_EQ(infos.m_OverlapingSegments.size(), c.covering);
        // Starts at 0, so the expected minus infinity must have been written by the call when it
        // found no usable hint.
        float zone = 0;
        AISegment* chosen = infos.GetSegmentToUse(c.skill, zone);
        // Only the last case gets here, as 0.5 is not above 0.5. Either hint may be drawn there,
        // so the zone is compared with the end of the one chosen: 20 for the roll, 30 for the
        // walk.
        if (c.covering == 2 && c.skill > 0.5f) {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(zone, chosen->GetEndZPos());
        } else {
            EXPECT_EQ(chosen, c.chosen);
            EXPECT_EQ(zone, c.zoneCovered);
        }
    }
}

TEST_F(AIPlayerControllerTest, UsableHintsAreDrawnByWeight) {
    AISegment* light = AddSegment(0, 10, Action::ROLL, 1);
    AddSegment(0, 10, Action::WALK, 3);
    Generated();
    // A fixed seed makes the draws repeatable. Weights 1 and 3 give the light hint a share of 1 /
    // 4, and over 4000 draws the standard deviation is about 0.007, well inside the tolerance of
    // 0.03.
    Random::InitState(5);
    int lightCount = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        float zone = 0;
        if (m_Manager->GetInfos(5).GetSegmentToUse(0.5f, zone) == light) ++lightCount;
    }
    EXPECT_NEAR(double(lightCount) / draws, 0.25, 0.03);
}

TEST_F(AIPlayerControllerTest, SkillRangeFollowsTheSavedLevel) {
    m_Manager->m_LowAIMinMaxSkill = {0.2f, 0.4f};
    m_Manager->m_HighAIMinMaxSkill = {0.6f, 0.8f};
    m_Manager->m_MaxLevel = 20;
    struct Case {
        int level;
        float lo, hi;
    };
    // The range is blended by level / m_MaxLevel. Level 1 gives 0.05, so the low end is 0.2 + 0.05
    // × (0.6 - 0.2) = 0.22; level 10 gives the midpoint, and level 90 is held at the values of
    // level 20.
    for (const Case& c : {Case{1, 0.22f, 0.42f}, Case{10, 0.4f, 0.6f}, Case{20, 0.6f, 0.8f}, Case{90, 0.6f, 0.8f}}) {
        SCOPED_TRACE(c.level);
        PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, c.level);
        AIPlayerController ai;
        float lowest = 1, highest = 0;
        for (int i = 0; i < 500; ++i) {
            m_Manager->SetSkillLevel(ai);
            lowest = std::min(lowest, ai.m_Skill);
            highest = std::max(highest, ai.m_Skill);
        }
        EXPECT_GE(lowest, c.lo - 1e-5f);
        EXPECT_LE(highest, c.hi + 1e-5f);
        // The bounds above would also hold for a constant skill. These two checks require the 500
        // draws to come within 0.02 of both ends, so the whole range is in use.
        EXPECT_LT(lowest, c.lo + 0.02f);
        EXPECT_GT(highest, c.hi - 0.02f);
    }
}

TEST_F(AIPlayerControllerTest, TheDriverFollowsItsHintElseRollsDownSlopesAndOutOfStalls) {
    struct Case {
        const char* name;
        float slope;  // floor tilt about X, degrees; positive falls away
        bool wall;    // a wall right ahead
        Action hint;  // NOTHING here stands for no hint at all
        bool rolls;   // within 2 s
        bool dead = false;
    };
    const Case cases[] = {
        {"flat, no hint: walks on", 0, false, Action::NOTHING, false},
        {"falling floor, no hint: rolls", 15, false, Action::NOTHING, true},
        {"against a wall for more than 1 s: rolls", 0, true, Action::NOTHING, true},
        {"a walk hint overrules the slope", 15, false, Action::WALK, false},
        {"a roll hint on the flat", 0, false, Action::ROLL, true},
        {"dead on a falling floor: the driver is off", 15, false, Action::ROLL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddBox("Floor", {0, -0.5f, 20}, {20, 1, 200}, "Gameplay/Floor", {c.slope, 0, 0});
        if (c.wall) AddBox("Wall", {0, 2, 3}, {20, 6, 1}, "Gameplay/Floor");
        // The stretch reaches far beyond both sides of the spawn point, so the racer stays under
        // the hint for the whole run. Its required skill is 0, below the 0.5 given to the racer.
        if (c.hint != Action::NOTHING) AddSegment(-100, 200, c.hint);
        Generated();
        auto* ai = static_cast<AIPlayerController*>(Spawn({0, 0, 1}, "Racers/ComputerRacer"));
        ai->m_Skill = 0.5f;
        ai->IsDead = c.dead;
        Race();
        // StepUntil reports whether the racer rolled at some moment within 2 s, so an expected
        // false means it did not roll once in that time. The limit also leaves room for the stall
        // of more than 1 s in the wall case.
        EXPECT_EQ(StepUntil([&] { return ai->m_MoveMode == Mode::ROLL; }, 2), c.rolls);
        // A fresh scene for the next case.
        TearDown();
        // The loop has to end on SetUp, because the test framework calls TearDown once more after
        // the test body.
        SetUp();
    }
}

TEST_F(AIPlayerControllerTest, AJumpHintRollsUpToItsSweetSpotAndJumpsThere) {
    AddFloor();
    // The sweet spot is a distance from the start of the hint. The hint starts at 0, so the racer
    // should stop rolling at z = 12.
    AddSegment(0, 40, Action::JUMP, 1, 0, 12);
    Generated();
    auto* ai = static_cast<AIPlayerController*>(Spawn({0, 0, 1}, "Racers/ComputerRacer"));
    ai->m_Skill = 0.5f;
    Race();
    ASSERT_TRUE(StepUntil([&] { return ai->m_MoveMode == Mode::ROLL; }, 1));
    ASSERT_TRUE(StepUntil([&] { return Body(ai).position().z >= 12; }, 10));
    EXPECT_LT(Body(ai).position().z, 13);
    // Walking from there; the jump comes as soon as the body stops rising on its legs.
    EXPECT_EQ(ai->m_MoveMode, Mode::WALK);
    // An upward speed above 3 is taken as the sign of the jump.
    EXPECT_TRUE(StepUntil([&] { return Rb(ai).velocity().y > 3; }, 1));
    EXPECT_LT(Body(ai).position().z, 20);
}

TEST_F(AIPlayerControllerTest, AWeakRacerFarBehindIsStoppedKickedAndTeleportedEveryEightToTenSeconds) {
    AddFloor();
    BuildField(2);
    // A kinematic human stays at z = 100, which fixes the gap that the computer racer is judged
    // by.
    Rb(m_Human).SetIsKinematic(true);
    Place(m_Human, {0, 1, 100});
    AIPlayerController* ai = m_AIs[0];
    ai->m_Skill = 0.3f;
    Rb(m_AIs[1]).SetIsKinematic(true);
    Race();
    // With the roster disabled nothing else fills in these values. They put the weak racer last,
    // behind the human and the other computer racer.
    m_Human->Rank = 1;
    m_AIs[1]->Rank = 2;
    ai->Rank = 3;
    ai->DistanceFromFinish = 200;

    std::vector<float> teleports;
    while (Time::time() < 30) {
        // Putting the racer back at 80 before each step keeps it 20 m behind and undoes the
        // previous teleport. A teleport lands at 90, so a position beyond 85 after a single step
        // can only come from one.
        Place(ai, {-7, 1, 80});
        Step();
        if (Body(ai).position().z > 85) {
            teleports.push_back(Time::time());
            EXPECT_NEAR(Body(ai).position().z, 90, 0.5f);
            // Stopped, then kicked by 5 and by 0.3 × 0.5 + 0.8, then one step of the race's push.
            EXPECT_NEAR(Rb(ai).velocity().z * Rb(ai).mass(), 5.95f, 0.6f);
        }
    }
    ASSERT_GE(teleports.size(), 2u);
    // The cooldown also holds from the start of the race, so the first teleport may not come
    // before it has run out.
    EXPECT_GT(teleports[0], AIPlayerController::c_TeleportCooldown);
    for (size_t i = 1; i < teleports.size(); ++i) {
        EXPECT_GT(teleports[i] - teleports[i - 1], 8);
        // The slack of 0.1 above ten seconds allows for teleports being noticed only at whole
        // steps.
        EXPECT_LT(teleports[i] - teleports[i - 1], 10.1f);
    }
}

TEST_F(AIPlayerControllerTest, RacersAheadOfTheHumanAreHeldBackByLeadAndMissingSkill) {
    struct Case {
        float lead, skill, holdBack;  // m/s²
    };
    // The second case follows the same formula: 30 / 10 × 0.5 × (0.3 × 2) = 0.9, without the extra
    // 0.2 because a skill of 0.7 does not count as weak.
    const Case cases[] = {
        {30, 0.5f, 1.5f + 0.2f},  // 30 / 10 × 0.5 × (0.5 × 2), and the weak racers' 0.2
        {30, 0.7f, 0.9f},
        {3, 0.7f, 0},  // within the band's dead zone
    };
    BuildField(2);
    Rb(m_Human).SetIsKinematic(true);
    // The test adds no floor and places the bodies high up, so ground contact does not disturb the
    // speeds being compared.
    Place(m_Human, {0, 50, 100});
    Race();
    AIPlayerController* ahead = m_AIs[0];
    AIPlayerController* level = m_AIs[1];
    level->m_Skill = 0.7f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        ahead->m_Skill = c.skill;
        Place(ahead, {-7, 50, 100 + c.lead}, {0, 0, 10});
        // This racer is the reference: level with the human it has no lead to be braked for, and
        // it starts the step at the same speed as the one ahead.
        Place(level, {-14, 50, 100}, {0, 0, 10});
        ahead->Rank = 1;
        m_Human->Rank = 2;
        level->Rank = 3;
        Step();
        // Pushes that act on both racers cancel out in the difference. What remains is the speed
        // lost to the braking in one step, and dividing by the step length turns it into an
        // acceleration.
        const float difference = Rb(level).velocity().z - Rb(ahead).velocity().z;
        EXPECT_NEAR(difference / c_Step, c.holdBack, 0.05f);
    }
}
}  // namespace
