#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/flow/StartManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

/// The game scene's flow managers, assembled as the game assembles its scene with the other parts left out
/// and bare racers, over a local publisher that writes into a temporary data folder. Every phase broadcast and every ad
/// or banner shown lands in one log, in order.
class FlowScene : public ::testing::Test {
protected:
    void TearDown() override {
        m_RecorderSubscription.Reset();
        m_Engine.reset();
    }

    /// Builds the scene for a player in that cohort; its first frame has not run yet.
    void Build(std::optional<std::string> cohort = std::nullopt) {
        LocalPublisherSettings settings;
        settings.cohort = std::move(cohort);
        settings.dataFolder = m_Data.path();
        settings.ads = AdInventory::Placeholder;  // the ad flow shows in the recorded log
        auto backend = std::make_unique<LocalPublisherBackend>(settings);
        backend->SetPresenter(std::make_unique<RecordingPresenter>(m_Log));
        PublisherSdk::SetBackend(std::move(backend));

        m_Engine = std::make_unique<Engine>();
        AssembleGameScene([this](GamePart part) {
            switch (part) {
                case GamePart::SaveManager:
                case GamePart::FSMManager:
                case GamePart::GeneralManager:
                case GamePart::GameModeManager:
                    MakeGamePart(part);
                    break;
                case GamePart::PlayerManager: {
                    auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
                    roster->m_DefaultHumanPrefab = m_HumanTemplate->GetComponent<PlayerController>();
                    roster->m_AIPrefab = m_ComputerTemplate->GetComponent<PlayerController>();
                    break;
                }
                // Bare stand-ins for the shipped prefabs, as the racers are.
                case GamePart::StartManager:
                    GameObject::Create("StartManager")->AddComponent<StartManager>();
                    break;
                case GamePart::WorldGenerator:
                    GameObject::Create("WorldGenerator")->AddComponent<WorldGenerator>();
                    break;
                default:
                    break;
            }
        });
        m_RecorderSubscription = FSMManager::onGamePhaseChanged.Subscribe(
            [this](GamePhase oldPhase, GamePhase newPhase) { m_Log.push_back(Name(oldPhase) + ">" + Name(newPhase)); });
    }

    /// Builds the scene and runs its first frame, in which FSMManager starts.
    void Start(std::optional<std::string> cohort = std::nullopt) {
        Build(std::move(cohort));
        m_Engine->RunFrames(1);
    }

    static std::string Name(GamePhase phase) { return std::string(EnumNames<GamePhase>::names[size_t(phase)]); }
    static FSMManager& Fsm() { return *FSMManager::Instance(); }

    /// Every record of analytics.jsonl, in order.
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> records;
        std::ifstream in(m_Data.path() / LocalPublisherBackend::c_AnalyticsFileName);
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

    TempFolder m_Data;
    /// Bare racers: the flow needs them to report on, not ones that move.
    std::unique_ptr<GameObject> m_HumanTemplate = [] {
        auto human = GameObject::CreateDetached("HumanRacer");
        human->AddComponent<HumanPlayerController>();
        return human;
    }();
    std::unique_ptr<GameObject> m_ComputerTemplate = [] {
        auto computer = GameObject::CreateDetached("ComputerRacer");
        computer->AddComponent<PlayerController>();
        return computer;
    }();
    std::unique_ptr<Engine> m_Engine;
    std::vector<std::string> m_Log;
    Subscription m_RecorderSubscription;
};
