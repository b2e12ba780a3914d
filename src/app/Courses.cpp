#include "app/Courses.h"

#include <algorithm>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/SaveManager.h"
#include "game/flow/StartManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/world/GenerationRythmData.h"
#include "game/world/VictoryLine.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/window/OrbitCamera.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

namespace {
/// The composer with the zoning and theme managers it dresses a course with, in the active scene;
/// null after one error line when a prefab is missing.
WorldGenerator* CreateComposer() {
    GameObject::Create("ZoningManager")->AddComponent<ZoningManager>();
    for (const char* prefab : {c_ThemeManagerPrefab, c_WorldGeneratorPrefab})
        if (!Spawn(prefab)) return nullptr;
    return WorldGenerator::Instance();
}

std::string Names(const std::vector<const WorldChunkData*>& records) {
    std::string names;
    for (const WorldChunkData* record : records) names += (names.empty() ? "" : ", ") + record->name();
    return names;
}

nlohmann::json CourseJson(int level, const WorldGenerator& composer, const std::vector<std::string>& warnings) {
    const WorldGenerationReport& report = composer.LastGeneration();
    const VictoryLine* line = composer.CurrentVictoryLine();
    auto names = [](const auto& records) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto* record : records) list.push_back(record->name());
        return list;
    };
    nlohmann::json rhythm = nlohmann::json::array();
    for (ERythmType kind : report.rhythm) rhythm.push_back(EnumNames<ERythmType>::names[size_t(kind)]);
    return {{"level", level},
            {"base_count", report.baseCount},
            {"count", report.count},
            {"rhythm", rhythm},
            {"patterns", names(report.patterns)},
            {"chunks", names(report.laid)},
            {"forced", names(report.forced)},
            {"skyReceiver", report.skyReceiver},
            {"sky", names(report.sky)},
            {"lanes", composer.CurrentLaneCount()},
            {"finish_z", line ? line->transform()->position().z : 0.0f},
            {"warnings", warnings}};
}
}  // namespace

int RunLevelsReport(int fromLevel, int toLevel, bool json, EGameMode mode, StartMode start) {
    // The mode decides the lanes and the solo run's killing chunks, the start mode the opening chunk.
    GameObject::Create("GameModeManager")->AddComponent<GameModeManager>()->SetGameMode(mode);
    auto* starts = GameObject::Create("StartManager")->AddComponent<StartManager>();
    starts->m_DefaultStartMode = start;
    starts->Setup();
    WorldGenerator* composer = CreateComposer();
    if (!composer) return 1;
    const int lanes = mode == EGameMode::SOLO ? 0 : GeneralManager::c_AdditionalLaneCount;
    const int savedLevel = SaveManager::GetLevel();
    if (json) std::cout << "[\n";
    // Counted up to and including toLevel without stepping past it: it may be the largest int.
    for (int level = fromLevel;; ++level) {
        PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, level);
        std::vector<std::string> warnings;
        {
            LogCapture capture;
            composer->Generate(lanes);
            for (const LogEntry& entry : capture.entries())
                if (entry.level != LogLevel::Info) warnings.push_back(entry.message);
        }
        const WorldGenerationReport& report = composer->LastGeneration();
        if (json)
            std::cout << "  " << CourseJson(level, *composer, warnings).dump() << (level < toLevel ? ",\n" : "\n");
        else
            std::cout << "level " << level << ": " << report.laid.size() << " chunks: " << Names(report.laid)
                      << (report.sky.empty() ? "" : "; sky run: " + Names(report.sky)) << "\n";
        if (!json)
            for (const std::string& warning : warnings) std::cerr << "level " << level << ": " << warning << "\n";
        composer->Clear();
        if (level == toLevel) break;
    }
    if (json) std::cout << "]\n";
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, savedLevel);
    return 0;
}

WorldGenerator* ComposeViewedCourse() {
    WorldGenerator* composer = CreateComposer();
    if (!composer) return nullptr;
    // Applied as the main menu applies it: the unlock reveal, with its burst, belongs to a theme just won.
    if (ThemeManager* themes = ThemeManager::Instance())
        themes->LoadData(ZoningManager::Instance()->GetCurrentZoningThemeData());
    composer->Generate(GeneralManager::c_AdditionalLaneCount);
    return composer;
}

int RunCourseView(const WindowOptions& options) {
    WorldGenerator* composer = ComposeViewedCourse();
    if (!composer) return 1;
    Bounds course;
    bool first = true;
    for (const Ref<GameObject>& lane : composer->Lanes()) {
        if (!lane) continue;
        const Bounds box = RendererBounds(*lane);
        if (first)
            course = box;
        else
            course.Encapsulate(box);
        first = false;
    }
    // From behind the start, looking down the course: a long, narrow course seen from the side would
    // be a thread across the screen.
    GameObject* viewer = CreateViewerStage(course);
    auto* orbit = viewer->GetComponent<OrbitCamera>();
    orbit->m_Yaw = 0;
    orbit->m_Pitch = 30;
    orbit->m_Target = course.center - Vector3(0, 0, course.extents.z * 0.5f);
    orbit->m_Distance = std::max(course.extents.x * 4, course.extents.z * 0.9f);
    orbit->LateUpdate();
    return RunWindow(options);
}
