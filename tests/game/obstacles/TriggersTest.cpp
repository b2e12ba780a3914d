/*
 * Checks the trigger base class, the speed pad and the trap activator that links the copies of a
 * trap across lanes. The trigger and pad tests call the callbacks directly on bare racers and
 * compare a call log or a velocity. The trap tests first generate a real course from a template
 * built in code, then apply the copies in a chosen order and read a pair of counters per lane.
 */
#include <array>

#include "game/flow/StartManager.h"
#include "game/obstacles/Booster.h"
#include "game/obstacles/ObstacleScene.h"
#include "game/obstacles/TrapActivator.h"
#include "game/world/GenerationRythmData.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldChunkData.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Log.h"

// Tests bind these methods by their string names through Call, so the names must match on both
// sides.
REGISTER_ANIMATION_EVENT(CallCounter, CountEntry)
REGISTER_ANIMATION_EVENT(CallCounter, CountActivation)

namespace {

/// Records what the trigger base tells it, in order.
class Recorder : public ATriggerElement {
public:
    // One log for all three kinds of call, so the order between entering, staying and leaving is
    // checked too.
    std::vector<std::string> calls;
    void Apply(PlayerController* player) override { calls.push_back("apply " + player->gameObject()->name()); }
    void ApplyOnStay(PlayerController* player) override { calls.push_back("stay " + player->gameObject()->name()); }
    void ApplyOnExit(PlayerController* player) override { calls.push_back("exit " + player->gameObject()->name()); }
};

using TriggerElementTest = ObstacleScene;

TEST_F(TriggerElementTest, CountsEachRacerOnceWhateverItsCollidersAndAgainAfterItLeft) {
    auto* volume = GameObject::Create("Volume")->AddComponent<Recorder>();
    PlayerController* a = BareRacer("A", {Vector3(0), Vector3(0, 0.5f, 0)});
    PlayerController* b = BareRacer("B");
    Step();
    std::vector<SphereCollider*> aParts = a->m_Body->GetComponentsInChildren<SphereCollider>();
    Collider* bPart = b->m_Body->GetComponentsInChildren<SphereCollider>()[0];

    volume->OnTriggerEnter(aParts[0]);
    // The second collider of a racer already inside adds no call to the log.
    volume->OnTriggerEnter(aParts[1]);
    volume->OnTriggerEnter(bPart);
    EXPECT_TRUE(volume->HasPlayerRegistered(a));
    Step();
    // Colliders are not counted: the first one to leave ends the racer's stay although the second
    // never left. That is why the next enter, by the second collider, applies again.
    volume->OnTriggerExit(aParts[0]);
    volume->OnTriggerEnter(aParts[1]);
    EXPECT_EQ(volume->calls, (std::vector<std::string>{"apply A", "apply B", "stay A", "stay B", "exit A", "apply A"}));
}

TEST_F(TriggerElementTest, IgnoresRacersBeyondItsSlotsAndReusesTheSlotOfADestroyedRacer) {
    auto* volume = GameObject::Create("Volume")->AddComponent<Recorder>();
    std::vector<PlayerController*> racers;
    for (const char* name : {"A", "B", "C", "D", "E"}) racers.push_back(BareRacer(name));
    Step();
    auto part = [](PlayerController* racer) { return racer->m_Body->GetComponentsInChildren<SphereCollider>()[0]; };
    for (PlayerController* racer : racers) volume->OnTriggerEnter(part(racer));  // four slots: E finds none
    // No exit is sent for B; its slot becomes free because the racer in it no longer exists.
    Object::DestroyImmediate(racers[1]->gameObject());
    volume->OnTriggerEnter(part(racers[4]));
    // Drops the entries "apply A" to "apply D". Had E been let in at first, its entry would remain
    // and fail the comparison.
    volume->calls.erase(volume->calls.begin(), volume->calls.begin() + 4);
    Step();
    // Stays come in slot order, so E stands second, where B was, and not last.
    EXPECT_EQ(volume->calls, (std::vector<std::string>{"apply E", "stay A", "stay E", "stay C", "stay D"}));
}

using BoosterTest = ObstacleScene;

TEST_F(BoosterTest, ThrowsForwardToItsSpeedOrBeyondAndUp) {
    struct Case {
        Vector3 velocity;
        float factor;
        Vector3 expected;
    };
    // At factor 1 the pad gives 35 forward and 6 up, and adds 5 to a faster racer: 20 becomes 35,
    // 40 becomes 45. At factor 2 the same 20 becomes 35 × 2 = 70, and a fall of −4 is replaced by
    // a rise of 6 × 2 = 12.
    const Case cases[] = {
        {{0, 0, 20}, 1, {0, 6, 35}},    // slower than the pad: raised to it
        {{1, 0, 40}, 1, {1, 6, 45}},    // faster: a little more on top, sideways speed kept
        {{0, 9, 35}, 1, {0, 9, 35}},    // exactly the pad's speed is not faster; a faster rise is kept
        {{0, -4, 20}, 2, {0, 12, 70}},  // the debug factor scales every speed
    };
    PlayerController* racer = BareRacer("Racer");
    auto* booster = GameObject::Create("Booster")->AddComponent<Booster>();
    Step();
    for (const Case& c : cases) {
        // The factor is static, shared by all trigger elements, so it is set anew for each case.
        ATriggerElement::s_Multiplier = c.factor;
        Rb(racer).SetVelocity(c.velocity);
        booster->Apply(racer);
        Vector3 v = Rb(racer).velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
}

/// A generated course of one trap chunk, copied on each lane as in a race: its activator counts its own
/// entry actions and its activation actions with a CallCounter.
class TrapActivatorTest : public ObstacleScene {
protected:
    // Builds the template chunk, generates a course from it and returns the activators in lane
    // order. The result holds additionalLanes + 1 entries, as the first lane is not counted in the
    // argument.
    std::vector<TrapActivator*> Generate(TrapActivator::ActivationMode mode, int additionalLanes) {
        auto root = GameObject::CreateDetached("TrapChunk");
        WorldChunk* chunk = root->AddComponent<WorldChunk>();
        auto start = GameObject::CreateDetached("Start");
        auto end = GameObject::CreateDetached("End");
        end->transform()->SetLocalPosition({0, 0, 10});
        auto trap = GameObject::CreateDetached("Trap");
        trap->AddComponent<CallCounter>();
        auto* activator = trap->AddComponent<TrapActivator>();
        activator->m_ActivationMode = mode;
        // The actions are bound to the template's own object. The per-lane counts come out right
        // because a copied activator calls the counter on its own copy.
        activator->m_OnEnterTrigger = Call(trap.get(), "CountEntry");
        activator->m_OnActivated = Call(trap.get(), "CountActivation");
        chunk->m_StartPoint = start->transform();
        chunk->m_EndPoint = end->transform();
        // The transforms were stored in the chunk beforehand, since the moves leave start, end and
        // trap empty.
        Engine::Attach(std::move(start), root.get());
        Engine::Attach(std::move(end), root.get());
        Engine::Attach(std::move(trap), root.get());
        m_Record.m_Prefab = chunk;
        m_Record.m_RythmType = ERythmType::INTERACTIVE_OBSTACLE;
        m_Pattern.m_PatternRythm = {ERythmType::INTERACTIVE_OBSTACLE};
        m_Template = std::move(root);

        GameObject::Create("StartManager")->AddComponent<StartManager>()->Setup();
        auto* generator = GameObject::Create("WorldGenerator")->AddComponent<WorldGenerator>();
        // A minimum and maximum of 1 leave a single chunk per lane, hence one activator per lane.
        generator->m_MinMaxChunks = {1, 1};
        generator->m_ChunksEvolution = AnimationCurve::Linear(0, 0, 1, 1);
        generator->m_MaxLevel = 10;
        generator->m_LaneOffset = {-7, 0, 0};
        generator->m_WorldChunkDataList = {&m_Record};
        generator->m_RythmDataList = {&m_Pattern};
        generator->Generate(additionalLanes);
        Step();
        std::vector<TrapActivator*> lanes;
        for (const Ref<GameObject>& lane : generator->Lanes())
            for (TrapActivator* copy : lane->GetComponentsInChildren<TrapActivator>()) lanes.push_back(copy);
        return lanes;
    }
    // Gives {entries, activations} for each lane, in the order of the list passed in.
    static std::vector<std::array<int, 2>> Counts(const std::vector<TrapActivator*>& lanes) {
        std::vector<std::array<int, 2>> counts;
        for (TrapActivator* copy : lanes) {
            const CallCounter* counter = copy->GetComponent<CallCounter>();
            counts.push_back({counter->entries, counter->activations});
        }
        return counts;
    }

    // Keeps the template alive for the whole test; the record below refers to its chunk by plain
    // pointer.
    std::unique_ptr<GameObject> m_Template;
    WorldChunkData m_Record;
    GenerationRythmData m_Pattern;
};

TEST_F(TrapActivatorTest, FirstOnlyFiresEveryLaneOnceForTheFirstRacerOfAll) {
    std::vector<TrapActivator*> lanes = Generate(TrapActivator::ActivationMode::FirstOnly, 3);
    ASSERT_EQ(lanes.size(), 4u);
    EXPECT_EQ(lanes[2]->id(), 3);
    // No racer is passed, so the outcome depends on the lane alone. The entered lane runs its
    // entry actions, and the other three are activated without an entry of their own.
    lanes[1]->Apply(nullptr);
    EXPECT_EQ(Counts(lanes), (std::vector<std::array<int, 2>>{{0, 1}, {1, 0}, {0, 1}, {0, 1}}));
    // Lanes 0, 2 and 3 are entered here for the first time and still add nothing, because the
    // first entry used up the whole group.
    for (TrapActivator* copy : lanes) copy->Apply(nullptr);
    EXPECT_EQ(Counts(lanes), (std::vector<std::array<int, 2>>{{0, 1}, {1, 0}, {0, 1}, {0, 1}}));
}

TEST_F(TrapActivatorTest, OncePerLaneFiresEachCopyOnceAndActivatesItOncePerOtherLane) {
    std::vector<TrapActivator*> lanes = Generate(TrapActivator::ActivationMode::OncePerLane, 3);
    ASSERT_EQ(lanes.size(), 4u);
    for (int round = 0; round < 2; ++round)  // later racers of a lane change nothing
        for (TrapActivator* copy : lanes) copy->Apply(nullptr);
    // With four lanes, a copy is entered once and activated by the three others, giving {1, 3}.
    // Had the second round counted, it would be {2, 6}.
    EXPECT_EQ(Counts(lanes), (std::vector<std::array<int, 2>>(4, {1, 3})));
}

TEST_F(TrapActivatorTest, ASingleLaneIsNeverPairedAndSetsNothingOff) {
    std::vector<TrapActivator*> lanes = Generate(TrapActivator::ActivationMode::FirstOnly, 0);
    ASSERT_EQ(lanes.size(), 1u);
    lanes[0]->Apply(nullptr);
    // Not even the copy's own entry actions run when there is no other lane to pair it with.
    EXPECT_EQ(Counts(lanes), (std::vector<std::array<int, 2>>{{0, 0}}));
}

TEST_F(TrapActivatorTest, PathNamesEachLevelBelowTheLaneWithItsSiblingIndex) {
    GameObject* lane = GameObject::Create("Lane");
    GameObject* chunk = nullptr;
    // Five siblings come first, so the chunk sits at index 5 and a wrong or missing index cannot
    // pass as 0. The trap below gets index 2 in the same way.
    for (int i = 0; i < 6; ++i) {
        chunk = GameObject::Create(i == 5 ? "Chunk" : "Other");
        chunk->transform()->SetParent(lane->transform());
    }
    GameObject* trap = nullptr;
    for (int i = 0; i < 3; ++i) {
        trap = GameObject::Create(i == 2 ? "Trap" : "Other");
        trap->transform()->SetParent(chunk->transform());
    }
    EXPECT_EQ(trap->AddComponent<TrapActivator>()->GetPath(), "Chunk(5)/Trap(2)/");
}

}  // namespace
