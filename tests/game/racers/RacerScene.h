#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/FSMManager.h"
#include "game/racers/FeverController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStepper.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

/// A headless scene with the phase machine, a local publisher writing into a temporary folder and the shipped
/// assets: racers come from their prefabs, floors are boxes. One frame is one physics step of 0.02 s.
class RacerScene : public ::testing::Test {
protected:
    static constexpr float c_Step = 0.02f;

    void SetUp() override { StartScene(); }
    void TearDown() override { EndScene(); }

    /// Between the cases of a table: the case before leaves nothing behind and the next starts in a fresh scene.
    void NextCase() {
        EndScene();
        StartScene();
    }

    void StartScene() {
        std::filesystem::remove(m_Data.path() / LocalPublisherBackend::c_AnalyticsFileName);
        LocalPublisherSettings settings;
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        Resources::SetRoot(TUMBLELEG_SOURCE_DIR "/assets");
        m_Engine = std::make_unique<Engine>();
        m_Fsm = GameObject::Create("FSMManager")->AddComponent<FSMManager>();
    }

    void EndScene() {
        m_Engine.reset();
        ProcessReset::ResetAll();
    }

    /// A static box; `top` is the height of its upper face when it is not turned.
    GameObject* AddBox(const std::string& name, const Vector3& center, const Vector3& size,
                       const char* layer = "Gameplay/Floor", const Vector3& euler = Vector3(0)) {
        GameObject* box = GameObject::Create(name);
        box->SetLayer(LayerMask::NameToLayer(layer));
        box->transform()->SetPositionAndRotation(center, Quat::Euler(euler));
        box->AddComponent<BoxCollider>()->SetSize(size);
        return box;
    }
    /// The ground of most tests: its top at y = 0, 20 m wide, from z = −50 to 150.
    GameObject* AddFloor() { return AddBox("Floor", {0, -0.5f, 50}, {20, 1, 200}); }

    /// A racer from its prefab, its root at position (the body rides 1 m above the root), after the frame
    /// in which it starts.
    PlayerController* Spawn(const Vector3& position = {0, 0, 0}, const char* prefab = "Racers/HumanRacer") {
        auto* original = Resources::Load<GameObject>(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        if (!original) return nullptr;
        GameObject* racer = Instantiate(original, position, Quat::identity);
        if (!m_ShippedTuning) ApplyTestTuning(*racer);
        Step();
        return racer->GetComponent<PlayerController>();
    }

    /// The racers' numbers these tests count on, set over the prefab's own so that the shipped tuning can change
    /// without touching a behaviour test; only the tests of the tuning itself keep the shipped values.
    static void ApplyTestTuning(GameObject& racer) {
        if (auto* controller = racer.GetComponent<PlayerController>()) {
            PlayerController& c = *controller;
            c.m_HeightOffset = 1;
            c.m_ForwardSpeed = 8;
            c.m_MaximumAdvance = 2;
            c.m_VelocityMultiplierOnWalkBackward = 0.2f;
            c.m_JumpForce = 7;
            c.m_JumpWhileBackwardForwardForce = 7;
            c.m_MinMaxVerticalVelocity = {-25, 12};
            c.m_MinMaxVerticalRollingVelocity = {-22, 14};
            c.m_AttractionAccel = 120;
            c.m_MaxAttractionForce = 60;
        }
        if (auto* fever = racer.GetComponentInChildren<FeverController>(true)) {
            fever->m_ProcValue = 16;
            fever->m_ProcTimeValue = 2.5f;
            fever->m_ProcTimeUnfillMultiplier = 0.5f;
            fever->m_FadeTime = 2;
            fever->m_Cooldown = 1;
            fever->m_BoostSpeed = 32;
            fever->m_BoostTime = 1.2f;
            fever->m_JumpMultiplier = 1.5f;
            fever->m_LegsSpeed = 12;
        }
    }

    void Race() { m_Fsm->ChangePhase(GamePhase::GAME); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Engine->Frame(c_Step);
    }
    /// Runs frames until the condition holds or the seconds are over; returns whether it held.
    template <class F> bool StepUntil(F&& condition, float seconds) {
        for (int i = 0; i < int(seconds / c_Step); ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    static Rigidbody& Rb(PlayerController* racer) { return *racer->m_RB; }
    static Transform& Body(PlayerController* racer) { return *racer->m_Body; }
    /// Puts the body at the point with that velocity, as if it had been moving so.
    static void Place(PlayerController* racer, const Vector3& position, const Vector3& velocity = Vector3(0)) {
        racer->m_Body->SetPosition(position);
        racer->m_RB->SetVelocity(velocity);
        racer->ForceUpdateTarget();
    }

    /// The custom events of that name reported so far, oldest first.
    std::vector<nlohmann::json> CustomEvents(const std::string& name) const {
        std::vector<nlohmann::json> events;
        std::ifstream in(m_Data.path() / LocalPublisherBackend::c_AnalyticsFileName);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json record = nlohmann::json::parse(line);
            if (record.value("name", "") == name) events.push_back(record);
        }
        return events;
    }

    TempFolder m_Data;
    /// Set by the tests of the shipped tuning: spawned racers keep their prefab's numbers.
    bool m_ShippedTuning = false;
    std::unique_ptr<Engine> m_Engine;
    FSMManager* m_Fsm = nullptr;
};
