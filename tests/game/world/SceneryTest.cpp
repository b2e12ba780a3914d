/*
 * Exercises the scenery around the course: lane borders, start lanes, floor and background decor,
 * props, and the guide box for sky runs. The base fixture supplies an engine with an empty scene
 * and a theme with borders, and two derived fixtures add decor that follows a racer and a started
 * group of props. Tests drive the objects through direct calls, theme loads and events, then run
 * frames where the effect needs time. Several objects are built inactive so that their fields are
 * filled in before activation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/PlayerManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/racers/PlayerController.h"
#include "game/world/BackgroundAdditions.h"
#include "game/world/BorderGenerator.h"
#include "game/world/Floors.h"
#include "game/world/ForcedLane.h"
#include "game/world/LaneActivator.h"
#include "game/world/Props.h"
#include "game/world/SkyChunksDebug.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/TempFolder.h"

namespace {
class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
        m_Theme.m_UseLanesBorders = true;
        m_Theme.m_BorderWidth = 2;
        for (Material* material : {&m_Main, &m_Curve, &m_Side}) material->SetShader(MaterialShader::Toon);
        // The theme holds plain pointers to the fixture's own materials, so tests can compare a
        // border's material list by address.
        m_Theme.m_BorderMain = &m_Main;
        m_Theme.m_BorderMainCurve = &m_Curve;
        m_Theme.m_BorderSide = &m_Side;
    }

    /// A lane object holding one drawn lane piece of that local scale, marked for a border.
    GameObject* Lane(const Vector3& position, const Vector3& pieceScale, bool curve = false) {
        GameObject* lane = GameObject::Create("Lane");
        lane->transform()->SetPosition(position);
        GameObject* piece = GameObject::Create("Piece");
        // The false keeps the piece's local placement when it is parented, so it sits at the
        // lane's own position and not at the world origin.
        piece->transform()->SetParent(lane->transform(), false);
        piece->transform()->SetLocalScale(pieceScale);
        // The renderer starts disabled, so a border whose renderer is enabled shows that
        // BuildBorder switched it on.
        piece->AddComponent<MeshRenderer>()->SetEnabled(false);
        piece->AddComponent<BorderGenerator>()->m_IsCurve = curve;
        return lane;
    }

    Engine m_Engine;
    Material m_Main, m_Curve, m_Side;
    WorldThemeData m_Theme;
};

TEST_F(SceneryTest, ABorderIsANarrowCopyBesideThePieceInTheThemesMaterials) {
    struct Case {
        EBorderType side;
        bool curve;
        float heightOffset;
        float x;
        std::vector<Material*> materials;
    };
    // The expected figures fit a piece 7 wide at scale 1 and a border 2 wide: the scale is 2 / 7,
    // and the centres lie 7 / 2 + 2 / 2 = 4.5 apart. With the lane at x = 10, the right border
    // sits at 14.5 and the left one at 5.5. The material order depends on both the side and the
    // curve flag.
    for (const Case& c : {Case{EBorderType::RIGHT, false, 0, 4.5f, {&m_Main, &m_Side, &m_Main}},
                          Case{EBorderType::LEFT, true, 0.5f, -4.5f, {&m_Curve, &m_Curve, &m_Side}}}) {
        m_Theme.m_BorderHeightOffset = c.heightOffset;
        GameObject* lane = Lane({10, 2, 0}, {1, 1, 10}, c.curve);
        std::vector<Ref<GameObject>> built;
        ForcedLane::BuildBorder(c.side, m_Theme, lane, &built);

        ASSERT_EQ(built.size(), 1u);
        const Transform* border = built[0]->transform();
        EXPECT_EQ(border->parent(), lane->transform());
        EXPECT_NEAR(border->localScale().x, 2.f / 7.f, 1e-6f);
        EXPECT_EQ(border->localScale().z, 10);
        EXPECT_NEAR(border->position().x, 10 + c.x, 1e-5f);
        EXPECT_NEAR(border->position().y, 2 + c.heightOffset, 1e-5f);
        const auto* renderer = built[0]->GetComponent<MeshRenderer>();
        EXPECT_TRUE(renderer->enabled());
        EXPECT_EQ(renderer->sharedMaterials(), c.materials);
        // Rebuilding finds the piece alone: a border is never taken for a piece of its own.
        ForcedLane::BuildBorder(c.side, m_Theme, lane, &built);
        // BuildBorder appends to the list without clearing it, so one old border and one new one
        // make 2. Had the first border been treated as a piece, the second call would have added
        // two and made 3.
        EXPECT_EQ(built.size(), 2u);
    }
    std::vector<Ref<GameObject>> none;
    ForcedLane::BuildBorder(EBorderType::NONE, m_Theme, Lane({}, {1, 1, 1}), &none);
    EXPECT_TRUE(none.empty());
}

TEST_F(SceneryTest, AForcedLaneRebuildsItsOwnBorderOnEveryThemeThatHasBorders) {
    auto* themes = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    GameObject* lane = Lane({0, 0, 0}, {7, 1, 20});
    // The lane stays inactive until m_Type is set, so ForcedLane does not become active with its
    // default type.
    lane->SetActive(false);
    auto* forced = lane->AddComponent<ForcedLane>();
    forced->m_Type = EBorderType::RIGHT;
    lane->SetActive(true);
    // A built border carries a disabled BorderGenerator while the source piece keeps an enabled
    // one, so counting disabled markers counts borders alone.
    auto borders = [&] {
        int count = 0;
        for (const BorderGenerator* marker : lane->GetComponentsInChildren<BorderGenerator>())
            count += marker->enabled() ? 0 : 1;
        return count;
    };
    themes->LoadData(&m_Theme);
    EXPECT_EQ(borders(), 1);
    // No frame runs between the two loads, so an old border that merely waited for the end of the
    // frame while still attached and active would make the count 2.
    themes->LoadData(&m_Theme);
    EXPECT_EQ(borders(), 1) << "the previous border was put away at once";
    m_Theme.m_UseLanesBorders = false;
    themes->LoadData(&m_Theme);
    EXPECT_EQ(borders(), 0);
    // Borders are allowed again here, so the zero below comes from the lane's own type and not
    // from the theme.
    forced->m_Type = EBorderType::NONE;
    m_Theme.m_UseLanesBorders = true;
    themes->LoadData(&m_Theme);
    EXPECT_EQ(borders(), 0);
}

TEST_F(SceneryTest, StartLanesFollowTheComputerLaneCountAndEmptyEntriesAreSkipped) {
    auto* activator = GameObject::Create("Start")->AddComponent<LaneActivator>();
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 3; ++i) pieces.push_back(GameObject::Create("StartLane"));
    // The empty entry still takes up an index. With a count of 3, entries 0 to 2 are switched on,
    // which covers pieces[0], the gap and pieces[1], and leaves pieces[2] off; a count of 4 is
    // needed to reach it.
    activator->m_Lanes = {pieces[0], nullptr, pieces[1], pieces[2]};
    struct Case {
        int count;
        std::vector<bool> active;
    };
    // The counts go down to 0 and then up to 4, so the same pieces must be switched off as well as
    // on again.
    for (const Case& c : {Case{3, {true, true, false}}, Case{0, {false, false, false}}, Case{4, {true, true, true}}}) {
        activator->Activate(c.count);
        for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->activeSelf(), c.active[i]) << c.count;
    }
}

/// The floor and background decor with a roster and a theme manager, as in the game scene.
class FollowingDecorTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        m_Roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        m_Themes = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
        m_Floors = Decor<Floors>("Floors", {0, -70, -100});
        m_Backgrounds = Decor<BackgroundAdditions>("BackgroundAdditions", {0, 0, -100});
        m_Theme.m_FloorParralaxMovement = 0.5f;
        m_Theme.m_BackgroundElementParallaxMovement = 0.25f;
    }

    template <class T> T* Decor(const char* name, const Vector3& position) {
        GameObject* decor = GameObject::Create(name);
        // The position is set before the component is added, so the decor can take it as the
        // resting place from which its later shifts are measured.
        decor->transform()->SetLocalPosition(position);
        return decor->AddComponent<T>();
    }

    /// A human racer whose root stays at the start while its body is `bodyZ` metres down the course; it never
    /// runs, only its parts are read.
    PlayerController* Racer(float bodyZ) {
        GameObject* root = GameObject::Create("HumanRacer");
        root->SetActive(false);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        body->transform()->SetPosition({0, 1, bodyZ});
        auto* racer = root->AddComponent<PlayerController>();
        racer->m_Body = body->transform();
        return racer;
    }

    PlayerManager* m_Roster = nullptr;
    ThemeManager* m_Themes = nullptr;
    Floors* m_Floors = nullptr;
    BackgroundAdditions* m_Backgrounds = nullptr;
};

TEST_F(FollowingDecorTest, DecorSlidesBackWithTheBodyOfTheLastAnnouncedHumanRacer) {
    m_Themes->LoadData(&m_Theme);
    m_Engine.Frame(0.02f);
    EXPECT_EQ(m_Floors->transform()->localPosition(), Vector3(0, -70, -100)) << "no racer announced yet";

    // The shift is body z times the parallax factor, taken from the start position of -100. At 40
    // the floor moves by 40 * 0.5 to -120 and the background by 40 * 0.25 to -110. At 200 the
    // floor reaches -200; adding to the previous shift would give -220.
    struct Case {
        float bodyZ;
        float floorZ, backgroundZ;
    };
    // The second racer is the one a skin change puts on the course in place of the first.
    for (const Case& c : {Case{40, -120, -110}, Case{200, -200, -150}}) {
        m_Roster->onHumanPlayerInstantiated.Invoke(Racer(c.bodyZ));
        m_Engine.Frame(0.02f);
        EXPECT_NEAR(m_Floors->transform()->localPosition().z, c.floorZ, 1e-3f) << c.bodyZ;
        EXPECT_EQ(m_Floors->transform()->localPosition().y, -70);
        EXPECT_NEAR(m_Backgrounds->transform()->localPosition().z, c.backgroundZ, 1e-3f) << c.bodyZ;
    }

    // The theme is changed in place without another LoadData, so the decor must read the factor
    // afresh while frames run. A factor of 0 brings the floor back to its start rather than
    // freezing it where it was.
    m_Theme.m_FloorParralaxMovement = 0;
    m_Engine.Frame(0.02f);
    EXPECT_EQ(m_Floors->transform()->localPosition(), Vector3(0, -70, -100)) << "no parallax, no movement";
}

TEST_F(FollowingDecorTest, DecorPiecesAreLaidAStepApartWhenTheThemeUsesThemAndGoAtReset) {
    // The detached object serves as the prefab for both kinds of decor and has to outlive the
    // spawn calls below.
    auto piece = GameObject::CreateDetached("Piece");
    m_Theme.m_UseFloor = true;
    m_Theme.m_FloorPrefab = piece->transform();
    m_Theme.m_FloorPrefabNumber = 3;
    m_Theme.m_FloorStepSize = 250;
    m_Theme.m_BackgroundElementPrefab = piece->transform();
    m_Theme.m_BackgroundElementNumber = 2;

    m_Floors->SpawnFloor(m_Theme);
    m_Backgrounds->SpawnBackgrounds(m_Theme);
    ASSERT_EQ(m_Floors->transform()->childCount(), 3);
    // Piece i lies i steps beyond the decor's own position: index 2 is at -100 + 2 * 250 = 400.
    EXPECT_NEAR(m_Floors->transform()->GetChild(2)->position().z, -100 + 500, 1e-3f);
    // The prefab and the number are already set, so the use flag alone holds the pieces back.
    EXPECT_EQ(m_Backgrounds->transform()->childCount(), 0) << "the theme has no background elements";

    m_Theme.m_UseBackgroundElement = true;
    m_Backgrounds->SpawnBackgrounds(m_Theme);
    m_Backgrounds->SpawnBackgrounds(m_Theme);
    // The count is read after a frame, which gives the pieces of the first spawn time to go;
    // keeping them would make 4.
    m_Engine.Frame(0.02f);
    EXPECT_EQ(m_Backgrounds->transform()->childCount(), 2) << "a rebuild replaces the pieces";

    FSMManager::onGamePhaseChanged.Invoke(GamePhase::SUCCESS, GamePhase::RESET);
    m_Engine.Frame(0.02f);
    EXPECT_EQ(m_Floors->transform()->childCount(), 0);
    EXPECT_EQ(m_Backgrounds->transform()->childCount(), 0);
}

/// A group of two props on a floor, started.
class PropsTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        GameObject* group = GameObject::Create("Crates");
        // The group stays inactive until its list is full, so that when it starts it can reach
        // both props.
        group->SetActive(false);
        m_Group = group->AddComponent<PropsGroup>();
        for (int i = 0; i < 2; ++i) {
            GameObject* crate = GameObject::Create("Crate");
            crate->transform()->SetParent(group->transform(), false);
            crate->transform()->SetLocalPosition({float(i) * 2, 0.5f, 0});
            crate->AddComponent<BoxCollider>();
            auto* prop = crate->AddComponent<Props>();
            prop->m_RB = crate->AddComponent<Rigidbody>();
            m_Props.push_back(prop);
            m_Group->m_Props.emplace_back(prop);
        }
        group->SetActive(true);
        // One frame lets the group and its props start, after which the tests expect linked,
        // sleeping props.
        m_Engine.RunFrames(1);
    }
    PropsGroup* m_Group = nullptr;
    std::vector<Props*> m_Props;
};

TEST_F(PropsTest, AHitWakesTheWholeGroupWhichShrinksAwayAndIsGone) {
    for (Props* prop : m_Props) {
        // The fixture never sets the prop's m_Group; the group fills in this link itself.
        EXPECT_EQ(prop->m_Group.get(), m_Group);
        EXPECT_TRUE(prop->m_RB->IsSleeping());
        EXPECT_TRUE(prop->IsPlaying());
    }
    // An empty collision is enough, and only the first crate is hit: the second one has to be
    // woken through the group.
    m_Props[0]->OnCollisionEnter(Collision{});
    EXPECT_TRUE(m_Group->IsAwake());
    for (Props* prop : m_Props) EXPECT_FALSE(prop->m_RB->IsSleeping());

    // These references read as null once their prop is destroyed, whereas the raw pointers in
    // m_Props would be left dangling.
    std::vector<Ref<Props>> watched(m_Props.begin(), m_Props.end());
    m_Engine.RunFrames(60 * 2);
    EXPECT_EQ(watched[1]->transform()->localScale(), Vector3(1, 1, 1)) << "untouched for 2.5 s";
    m_Engine.RunFrames(60 * 3);
    // Five seconds after the hit the shrink is under way. An in-cubic ease covers t * t * t of its
    // way, so at half time it has done only an eighth.
    const float shrunk = watched[1]->transform()->localScale().x;
    EXPECT_LT(shrunk, 1);
    EXPECT_GT(shrunk, 0.5f) << "an in-cubic shrink starts slowly";
    // A second wake-up in the middle of the shrink must not keep the props from being gone five
    // seconds later.
    m_Group->WakeUp();
    m_Engine.RunFrames(60 * 5);
    EXPECT_EQ(watched[0].get(), nullptr);
    EXPECT_EQ(watched[1].get(), nullptr);
}

TEST_F(PropsTest, OnlyAnAwakePropThatLeavesTheScreenIsRemovedAtOnce) {
    m_Props[0]->OnBecameInvisible();
    EXPECT_TRUE(m_Props[0]->gameObject()->activeSelf()) << "asleep: it stays";
    EXPECT_EQ(m_Group->m_Props.size(), 2u);

    m_Group->WakeUp();
    // The effect is checked without running a frame: the prop is switched off and taken out of the
    // group's list within the call itself, leaving the other prop as the only entry.
    m_Props[0]->OnBecameInvisible();
    EXPECT_FALSE(m_Props[0]->gameObject()->activeSelf());
    ASSERT_EQ(m_Group->m_Props.size(), 1u);
    EXPECT_EQ(m_Group->m_Props[0].get(), m_Props[1]);
}

TEST_F(SceneryTest, TheSkyRunGuideDrawsTwelveEdgesOnlyWhenAskedAndWithoutALevelComposer) {
    // An empty resource root keeps the WorldGenerator created below from picking up real level
    // data.
    TempFolder noAssets;
    Resources::SetRoot(noAssets.path());
    struct Case {
        bool asked, composer;
        size_t edges;
    };
    for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 12}}) {
        SCOPED_TRACE(testing::Message() << "asked " << c.asked << ", composer " << c.composer);
        // The switch is static and shared by every guide, so each case sets it before creating its
        // own.
        SkyChunksDebug::s_ShowGuides = c.asked;
        GameObject* generator = c.composer ? GameObject::Create("WorldGenerator") : nullptr;
        if (generator) generator->AddComponent<WorldGenerator>();
        GameObject* guide = GameObject::Create("SkyRunGuide");
        auto* debug = guide->AddComponent<SkyChunksDebug>();
        // Center and size are assigned after the component is added to an active object, so the
        // edges can only be built from them later, in the frame run below.
        debug->m_Center = {0, 1, 10};
        debug->m_Size = {6, 12, 20};
        m_Engine.RunFrames(1);
        const auto edges = guide->GetComponentsInChildren<MeshRenderer>();
        ASSERT_EQ(edges.size(), c.edges);
        if (c.edges > 0) {
            Bounds box = edges[0]->bounds();
            for (const MeshRenderer* edge : edges) box.Encapsulate(edge->bounds());
            EXPECT_NEAR(box.center.z, 10, 1e-4f);
            // The edges are centred on the lines of the box, so half a width sticks out at either
            // end and the overall size grows by one full width.
            EXPECT_NEAR(box.size().y, 12 + SkyChunksDebug::c_EdgeWidth, 1e-4f);
            EXPECT_NEAR(box.size().z, 20 + SkyChunksDebug::c_EdgeWidth, 1e-4f);
            EXPECT_EQ(edges[0]->sharedMaterial()->color(), Color::cyan);
        }
        // Both objects go at once, so the composer of the second case cannot suppress the guide in
        // the third.
        Object::DestroyImmediate(guide);
        if (generator) Object::DestroyImmediate(generator);
    }
}
}  // namespace
