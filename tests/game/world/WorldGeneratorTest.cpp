/*
 * Runs the world generator over small hand-made pools and checks the course it lays: how many
 * chunks, in which order, where they stand and what is added around them. A test calls Build for a
 * fresh engine with a saved level and cohort, then makes records and patterns and hands them to
 * the generator. Results are read from LastGeneration, SpawnedChunks and Lanes, with Clear before
 * the next generation in the same engine. The fixture owns the templates, records and patterns;
 * the generator gets raw pointers.
 */
#include "game/world/WorldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/GameModeManager.h"
#include "game/flow/StartManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/world/BackgroundAdditions.h"
#include "game/world/BorderGenerator.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
using Kind = ERythmType;

/// A generator over hand-made pools: chunk templates 10 m long with a floor collider, records and patterns
/// made in code, in a player's cohort. Nothing of the shipped content is loaded.
class WorldGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(m_Assets.path()); }
    // Members are destroyed in reverse order of declaration, which would free the templates and
    // records before the engine. Resetting it here removes the live objects while what they were
    // made from still exists.
    void TearDown() override { m_Engine.reset(); }

    /// With `themes`, a theme manager exists before the generator, which then listens to it as in the game.
    void Build(std::optional<std::string> cohort = std::nullopt, int level = 1, bool themes = false) {
        LocalPublisherSettings settings;
        settings.cohort = std::move(cohort);
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        PlayerPrefs::SetInt("Level", level);
        // The old engine must be gone before the new one is constructed: in the assignment below,
        // make_unique runs before the old pointer is released.
        m_Engine.reset();
        m_Engine = std::make_unique<Engine>();
        m_Engine->RegisterScene(0, "Test", [] {});
        m_Engine->LoadSceneNow(0);
        m_Modes = GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
        m_Modes->Init();
        m_Start = GameObject::Create("StartManager")->AddComponent<StartManager>();
        m_Start->Setup();
        if (themes) m_Themes = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
        m_Generator = GameObject::Create("WorldGenerator")->AddComponent<WorldGenerator>();
        // With a linear curve up to level 20, a level gives 10 + 10 × level / 20 chunks: level 4
        // gives 12 and level 10 gives 15. Tests that don't set their own range count on these
        // numbers.
        m_Generator->m_MinMaxChunks = {10, 20};
        m_Generator->m_ChunksEvolution = AnimationCurve::Linear(0, 0, 1, 1);
        m_Generator->m_MaxLevel = 20;
    }

    /// A record of that kind whose template runs 10 m along z (rising `rise` metres) with a floor box.
    WorldChunkData* Chunk(const std::string& name, Kind kind, bool assistance = false, Vector2Int window = {-1, -1},
                          int sky = 0, float rise = 0) {
        auto root = GameObject::CreateDetached(name);
        WorldChunk* chunk = root->AddComponent<WorldChunk>();
        auto start = GameObject::CreateDetached("Start");
        auto end = GameObject::CreateDetached("End");
        end->transform()->SetLocalPosition({0, rise, 10});
        auto floor = GameObject::CreateDetached("Floor");
        // The box is 1 m high and centred half a metre down and 5 m along, so its top lies at y 0
        // and it reaches from z 0 to z 10. It stays flat even when the chunk rises.
        floor->transform()->SetLocalPosition({0, -0.5f, 5});
        floor->AddComponent<BoxCollider>()->SetSize({7, 1, 10});
        // Taken before the objects are moved into the root, because `start` and `end` are empty
        // after Attach.
        chunk->m_StartPoint = start->transform();
        chunk->m_EndPoint = end->transform();
        Engine::Attach(std::move(start), root.get());
        Engine::Attach(std::move(end), root.get());
        Engine::Attach(std::move(floor), root.get());
        auto record = std::make_unique<WorldChunkData>();
        record->SetName(name);
        record->m_Prefab = chunk;
        record->m_RythmType = kind;
        record->m_Assistance = assistance;
        record->m_MinMaxLevel = window;
        // In the tests below, 2 marks a chunk that can receive a sky run, 1 a piece of such a run
        // and 0 neither.
        record->m_SkyCompatibility = ESkyCompatibility(sky);
        // Moving the owner into the vector leaves the object where it is, so m_Prefab and the
        // returned record stay valid as the vectors grow. The border test relies on the newest
        // template being last.
        m_Templates.push_back(std::move(root));
        m_Records.push_back(std::move(record));
        return m_Records.back().get();
    }

    GenerationRythmData* Pattern(std::vector<Kind> kinds, Vector2Int window = {-1, -1}) {
        auto pattern = std::make_unique<GenerationRythmData>();
        pattern->SetName("Pattern" + std::to_string(m_Patterns.size()));
        pattern->m_PatternRythm = std::move(kinds);
        pattern->m_MinMaxLevel = window;
        m_Patterns.push_back(std::move(pattern));
        return m_Patterns.back().get();
    }

    // Copies the names, so a course can still be compared after a later generation has replaced
    // the report.
    static std::vector<std::string> Names(const std::vector<const WorldChunkData*>& records) {
        std::vector<std::string> names;
        for (const WorldChunkData* record : records) names.push_back(record->name());
        return names;
    }

    TempFolder m_Assets, m_Data;
    std::unique_ptr<Engine> m_Engine;
    GameModeManager* m_Modes = nullptr;
    StartManager* m_Start = nullptr;
    ThemeManager* m_Themes = nullptr;
    WorldGenerator* m_Generator = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Templates;
    std::vector<std::unique_ptr<WorldChunkData>> m_Records;
    std::vector<std::unique_ptr<GenerationRythmData>> m_Patterns;
};

TEST_F(WorldGeneratorTest, ChunkCountFollowsTheCurveAndTheLongerLevelsCohort) {
    struct Case {
        std::optional<std::string> cohort;
        int level, baseCount, count;
    };
    // At level 10 the curve gives 0.5, so 10 + 0.5 × 10 = 15. At level 30 the position would be 30
    // / 20 = 1.5, past the curve's end, and the count stays at 20. The cohort keeps the base of 15
    // but lays 21.
    const Case cases[] = {
        {std::nullopt, 10, 15, 15},
        {std::nullopt, 20, 20, 20},
        {std::nullopt, 30, 20, 20},  // the curve holds its last value beyond the last level
        {"LongerLevelsWithGlide", 10, 15, 21},
    };
    for (const Case& c : cases) {
        Build(c.cohort, c.level);
        // Two chunks are the fewest that can fill an all-ROLL rhythm without one following itself.
        m_Generator->m_WorldChunkDataList = {Chunk("A", Kind::ROLL), Chunk("B", Kind::ROLL)};
        m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
        m_Generator->Generate(0);
        EXPECT_EQ(m_Generator->LastGeneration().baseCount, c.baseCount) << c.level;
        EXPECT_EQ(m_Generator->LastGeneration().count, c.count) << c.level;
        EXPECT_EQ(int(m_Generator->SpawnedChunks().size()), c.count) << c.level;
    }
}

TEST_F(WorldGeneratorTest, RhythmPatternsAreCutAtTheEndAndLoseTheirClimbsInNoClimbing) {
    for (auto [cohort, expected] :
         {std::pair{std::optional<std::string>(),
                    std::vector<Kind>{Kind::ROLL, Kind::CLIMB, Kind::PEACE, Kind::ROLL, Kind::CLIMB}},
          std::pair{std::optional<std::string>("NoClimbingLD"),
                    std::vector<Kind>{Kind::ROLL, Kind::PEACE, Kind::ROLL, Kind::PEACE, Kind::ROLL, Kind::PEACE}}}) {
        Build(cohort);
        // One pattern of three kinds has to fill five sections, so its second repeat is cut after
        // CLIMB. In the no-climbing cohort it shrinks to ROLL, PEACE, and the third repeat is cut
        // after ROLL.
        const std::vector<GenerationRythmData*> patterns{Pattern({Kind::ROLL, Kind::CLIMB, Kind::PEACE})};
        // Without CLIMB each pattern gives two sections; the level still gets all five and more is never cut.
        const std::vector<Kind> rhythm = m_Generator->ComposeLevelRythm(5, patterns);
        EXPECT_EQ(rhythm, std::vector<Kind>(expected.begin(), expected.begin() + 5)) << cohort.value_or("none");
    }
}

TEST_F(WorldGeneratorTest, NoChunkFollowsItselfAndAssistanceChunksNeverComeTwiceInARow) {
    Build();
    // Roll1 is the only ROLL chunk without assistance. After "Only" the next three ROLLs must
    // therefore be Roll1, then Roll2 or Roll3, then Roll1 again, which leaves a broken rule little
    // room to hide.
    m_Generator->m_WorldChunkDataList = {Chunk("Roll1", Kind::ROLL), Chunk("Roll2", Kind::ROLL, true),
                                         Chunk("Roll3", Kind::ROLL, true), Chunk("Only", Kind::PEACE, true)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL, Kind::ROLL, Kind::ROLL, Kind::PEACE})};
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        m_Generator->Generate(0);
        const std::vector<const WorldChunkData*>& laid = m_Generator->LastGeneration().laid;
        for (size_t i = 1; i < laid.size(); ++i) {
            EXPECT_NE(laid[i], laid[i - 1]) << "seed " << seed << " at " << i;
            // The lone PEACE chunk is an assistance chunk and fits its section alone: it may follow one.
            if (laid[i]->m_RythmType == Kind::ROLL) {
                EXPECT_FALSE(laid[i]->m_Assistance && laid[i - 1]->m_Assistance) << "seed " << seed << " at " << i;
            }
        }
        m_Generator->Clear();
    }
}

TEST_F(WorldGeneratorTest, ForcedChunksArePlacedOnceAndNeverReplaceEachOther) {
    Build();
    WorldChunkData* roll = Chunk("Roll", Kind::ROLL);
    WorldChunkData* newRoll = Chunk("NewRoll", Kind::ROLL);
    WorldChunkData* newPeace = Chunk("NewPeace", Kind::PEACE);
    // NewRoll already holds the middle place, so NewPeace may land at 0 or 2 but not at 1.
    std::vector<WorldChunkData*> chosen{roll, newRoll, roll};
    LogCapture log;
    m_Generator->IncludeForcedChunks(chosen, {newRoll, newPeace});
    // NewRoll is already there; NewPeace has no PEACE to replace, so it takes any unforced place.
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), newRoll), 1);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), newPeace), 1);
    EXPECT_EQ(chosen[1], newRoll);

    // The single place belongs to a forced chunk, so NewPeace is dropped with a warning and the
    // list stays as it was. The empty list below has no place to give either, which makes the two
    // warnings counted.
    std::vector<WorldChunkData*> allForced{newRoll};
    m_Generator->IncludeForcedChunks(allForced, {newRoll, newPeace});
    EXPECT_EQ(allForced, std::vector<WorldChunkData*>{newRoll});
    std::vector<WorldChunkData*> empty;
    m_Generator->IncludeForcedChunks(empty, {newPeace});
    EXPECT_EQ(log.Count(LogLevel::Warning, "Could not force spawning of chunk: NewPeace"), 2);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().back().contextName, "NewPeace");
}

TEST_F(WorldGeneratorTest, SoloRunForcesItsShareOfKillingObstacles) {
    Build("SoloMode", 10);  // 15 chunks, 0.3 × 15 → 4 killing obstacles
    m_Generator->m_WorldChunkDataList = {Chunk("A", Kind::ROLL), Chunk("B", Kind::ROLL)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
    // These six stay out of the ordinary list, so a Kill chunk on the course can only come from
    // the solo pool. Six are more than the four needed, so the pool does not run dry.
    for (int i = 0; i < 6; ++i) Chunk("Kill" + std::to_string(i), Kind::ROLL);
    m_Generator->Generate(0);  // the first generation loads the (empty) solo folder; refill the pool by hand
    m_Generator->Clear();
    m_Generator->m_SoloChunkData.clear();
    for (auto& record : m_Records)
        if (record->name().starts_with("Kill")) m_Generator->m_SoloChunkData.push_back(record.get());
    m_Generator->Generate(0);
    const WorldGenerationReport& report = m_Generator->LastGeneration();
    EXPECT_EQ(report.forced.size(), 4u);
    int killing = 0;
    for (const WorldChunkData* record : report.laid) killing += record->name().starts_with("Kill");
    EXPECT_EQ(killing, 4);
}

TEST_F(WorldGeneratorTest, SpecialStartPutsTheStartChunkFirstAndKeepsTheCount) {
    Build("PinballStart", 4);  // 12 chunks
    m_Generator->m_WorldChunkDataList = {Chunk("A", Kind::ROLL), Chunk("B", Kind::ROLL)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
    // The rhythm asks only for ROLL and Start is not in the list, so it can reach the course only
    // as the forced start chunk. It takes one of the 12 places, leaving 11 for the rhythm.
    m_Generator->m_ForcedStartChunk = Chunk("Start", Kind::PEACE);
    m_Generator->Generate(0);
    const std::vector<const WorldChunkData*>& laid = m_Generator->LastGeneration().laid;
    ASSERT_EQ(laid.size(), 12u);
    EXPECT_EQ(laid.front()->name(), "Start");
    EXPECT_EQ(std::count_if(laid.begin(), laid.end(), [](auto* r) { return r->name() == "Start"; }), 1);
}

TEST_F(WorldGeneratorTest, ChunksAreLaidEndToEndOnLanesCopiedSideBySide) {
    Build(std::nullopt, 1);
    m_Generator->m_MinMaxChunks = {3, 3};
    m_Generator->m_LaneOffset = {-7, 0, 0};
    // As no chunk follows itself, the order is Up, Flat, Up or Flat, Up, Flat. Either way a Flat
    // must start 2 m higher, where the Up before it ended, so the joins are checked in height as
    // well as along z.
    m_Generator->m_WorldChunkDataList = {Chunk("Up", Kind::ROLL, false, {-1, -1}, 0, 2), Chunk("Flat", Kind::ROLL)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
    std::vector<WorldChunk*> announced;
    // The event is static and the handler writes to a local through a reference, so the token must
    // be reset before that local goes away.
    Subscription token =
        WorldGenerator::OnWorldGenerated.Subscribe([&](const std::vector<WorldChunk*>& chunks) { announced = chunks; });
    m_Generator->Generate(3);
    token.Reset();

    const std::vector<WorldChunk*>& chunks = m_Generator->SpawnedChunks();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(announced, chunks);
    for (size_t i = 1; i < chunks.size(); ++i)
        EXPECT_EQ(chunks[i]->m_StartPoint->position(), chunks[i - 1]->m_EndPoint->position()) << i;
    EXPECT_EQ(chunks[0]->m_StartPoint->position(), Vector3(0, 0, 0));

    // Generate's argument counts the lanes beyond the first: 3 gives four lanes in all.
    ASSERT_EQ(m_Generator->Lanes().size(), 4u);
    EXPECT_EQ(m_Generator->CurrentLaneCount(), 4);
    EXPECT_EQ(m_Generator->Lanes()[0]->name(), "Lane");
    // Lane 0 is the built one and the others are copies, each a whole m_LaneOffset further, so
    // lane 3 stands at x −21. Every copy has its own three chunks, while SpawnedChunks lists those
    // of the first lane.
    for (int i = 1; i < 4; ++i) {
        GameObject* lane = m_Generator->Lanes()[size_t(i)];
        EXPECT_EQ(lane->name(), "Lane(Clone)");
        EXPECT_TRUE(lane->activeInHierarchy());
        EXPECT_EQ(lane->transform()->position(), Vector3(-7.f * float(i), 0, 0));
        EXPECT_EQ(lane->GetComponentsInChildren<WorldChunk>().size(), 3u);
    }

    m_Generator->Clear();
    EXPECT_TRUE(m_Generator->SpawnedChunks().empty());
    EXPECT_TRUE(m_Generator->Lanes().empty());
    // The templates still exist here and hold WorldChunk components, but being detached they are
    // not found. Zero therefore means that the course and all its lane copies are gone.
    EXPECT_EQ(FindObjectsOfType<WorldChunk>().size(), 0u);
}

// The lane count is kept apart from the lanes built: with 3 passed in, four are counted and one
// exists, so Lanes().size() cannot stand in for CurrentLaneCount().
TEST_F(WorldGeneratorTest, OneLaneCohortBuildsNoCopiesButCountsTheLanes) {
    Build("3AIOnOneLane");
    m_Generator->m_WorldChunkDataList = {Chunk("A", Kind::ROLL), Chunk("B", Kind::ROLL)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
    m_Generator->Generate(3);
    EXPECT_EQ(m_Generator->Lanes().size(), 1u);
    EXPECT_EQ(m_Generator->CurrentLaneCount(), 4);
}

TEST_F(WorldGeneratorTest, SeededGenerationGivesTheSameCourseEveryTime) {
    Build("EliminationRace", 7);  // the cohort sets m_Seed
    m_Generator->m_WorldChunkDataList = {Chunk("A", Kind::ROLL), Chunk("B", Kind::ROLL), Chunk("C", Kind::ROLL),
                                         Chunk("P", Kind::PEACE), Chunk("Q", Kind::PEACE)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL, Kind::PEACE}), Pattern({Kind::ROLL, Kind::ROLL, Kind::PEACE})};
    m_Generator->Generate(0);
    const std::vector<std::string> first = Names(m_Generator->LastGeneration().laid);
    m_Generator->Clear();
    // Puts the random stream in an unrelated state. The second course can be relied on to match
    // only if the generator starts from its own seed, not from where the stream was left.
    Random::InitState(12345);
    m_Generator->Generate(0);
    EXPECT_EQ(Names(m_Generator->LastGeneration().laid), first);
}

TEST_F(WorldGeneratorTest, SkyRunGoesOnlyWhereItFitsBeforeTheLimit) {
    Build("SkyChunks", 3);
    m_Generator->m_MinMaxChunks = {6, 6};
    m_Generator->m_MinChunksBeforeSky = 2;
    m_Generator->m_MinChunksAfterSky = 1;
    m_Generator->m_MinSkyChunksCount = m_Generator->m_MaxSkyChunksCount = 1;
    m_Generator->m_OffsetFromReceivableEndPoint = {0, 30, 0};
    // Every course chunk may receive; the sky pieces never appear on the course (CLIMB is not in the rhythm).
    m_Generator->m_WorldChunkDataList = {
        Chunk("R1", Kind::ROLL, false, {-1, -1}, 2), Chunk("R2", Kind::ROLL, false, {-1, -1}, 2),
        Chunk("Sky1", Kind::CLIMB, false, {-1, -1}, 1), Chunk("Sky2", Kind::CLIMB, false, {-1, -1}, 1)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
    for (int seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        m_Generator->Generate(0);
        const WorldGenerationReport& report = m_Generator->LastGeneration();
        // Course ends at z 10, 20, … 60; the limit is the end of chunk max(6 − 1 − 1, 2) = 4, z 50; a 10 m run
        // from chunk h ends at 10 (h + 1) + 10, so only h = 2 and 3 take it.
        ASSERT_EQ(report.sky.size(), 1u) << seed;
        // A run from chunk 1 would end at z 30, within the limit, but m_MinChunksBeforeSky rules
        // it out. One from chunk 4 would end at z 60, past the limit of 50.
        EXPECT_TRUE(report.skyReceiver == 2 || report.skyReceiver == 3) << seed << ": " << report.skyReceiver;
        // The sky pieces are listed too: six chunks on the course and one above it.
        EXPECT_EQ(m_Generator->SpawnedChunks().size(), 7u);
        m_Generator->Clear();
    }

    m_Generator->m_OffsetFromReceivableEndPoint = {0, 0, 0};  // now the run would sit inside the next chunk
    LogCapture log;
    m_Generator->Generate(0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Could not found any suitable space to spawn sky chunks"), 1);
    EXPECT_TRUE(m_Generator->LastGeneration().sky.empty());
    EXPECT_EQ(m_Generator->SpawnedChunks().size(), 6u);
}
}  // namespace

namespace {
TEST_F(WorldGeneratorTest, OnlyTheOuterEdgesGetBordersAndASingleLaneGetsBoth) {
    struct Case {
        std::optional<std::string> cohort;
        std::vector<std::vector<float>> bordersPerLane;  // world x of the borders of each lane's chunk
    };
    // The floor is 7 m wide, so its edge is 3.5 m from the lane's middle, and a border 2 m wide is
    // centred 1 m further out, at 4.5. The last of four lanes stands at x −21, which puts its
    // outer border at −21 − 4.5 = −25.5.
    for (const Case& c : {Case{std::nullopt, {{4.5f}, {}, {}, {-25.5f}}}, Case{"3AIOnOneLane", {{-4.5f, 4.5f}}}}) {
        SCOPED_TRACE(c.cohort.value_or("racing"));
        Build(c.cohort);
        m_Generator->m_MinMaxChunks = {1, 1};
        m_Generator->m_LaneOffset = {-7, 0, 0};
        WorldChunkData* record = Chunk("Bordered", Kind::ROLL);
        m_Templates.back()->children().back()->AddComponent<BorderGenerator>();
        m_Generator->m_WorldChunkDataList = {record};
        m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
        auto* themes = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
        WorldThemeData theme;
        theme.m_UseLanesBorders = true;
        theme.m_BorderWidth = 2;
        themes->LoadData(&theme);
        m_Generator->Generate(3);
        // A theme loaded while the level exists rebuilds them, without doubling them.
        themes->LoadData(&theme);

        ASSERT_EQ(m_Generator->Lanes().size(), c.bordersPerLane.size());
        for (size_t lane = 0; lane < c.bordersPerLane.size(); ++lane) {
            std::vector<float> xs;
            // A border carries a disabled BorderGenerator, while the floor's own marker stays
            // enabled. Without this filter the floor's x would be counted as a border.
            for (const BorderGenerator* marker : m_Generator->Lanes()[lane]->GetComponentsInChildren<BorderGenerator>())
                if (!marker->enabled()) xs.push_back(marker->transform()->position().x);
            std::sort(xs.begin(), xs.end());
            ASSERT_EQ(xs.size(), c.bordersPerLane[lane].size()) << "lane " << lane;
            for (size_t i = 0; i < xs.size(); ++i)
                EXPECT_NEAR(xs[i], c.bordersPerLane[lane][i], 1e-4f) << "lane " << lane;
        }
    }
}
}  // namespace

namespace {
TEST_F(WorldGeneratorTest, TheFirstLevelOfARunGetsTheBackgroundElementsOfTheThemeAppliedAfterIt) {
    Build(std::nullopt, 1, true);
    m_Generator->m_MinMaxChunks = {1, 1};
    m_Generator->m_WorldChunkDataList = {Chunk("Flat", Kind::ROLL)};
    m_Generator->m_RythmDataList = {Pattern({Kind::ROLL})};
    // The decor listens to the theme manager after the generator, as its child in the game scene does.
    auto* backgrounds = GameObject::Create("BackgroundAdditions")->AddComponent<BackgroundAdditions>();
    auto tower = GameObject::CreateDetached("Tower");
    WorldThemeData theme;
    theme.m_UseBackgroundElement = true;
    theme.m_BackgroundElementPrefab = tower->transform();
    theme.m_BackgroundElementNumber = 3;

    // At the first main menu the level is composed before the theme is applied.
    m_Generator->Generate(0);
    // Nothing is generated after this call, so the three elements must come from applying the
    // theme to a level that already exists.
    m_Themes->LoadData(&theme);
    EXPECT_EQ(backgrounds->transform()->childCount(), 3);
}
}  // namespace
