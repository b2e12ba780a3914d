#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/RacerScene.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/BoundActions.h"
#include "platform/physics/SphereCollider.h"

/// Counts the bound calls it receives, so a test sees which actions an obstacle ran.
class CallCounter : public Component {
public:
    int entries = 0;
    int activations = 0;
    void CountEntry() { ++entries; }
    void CountActivation() { ++activations; }
};

/// The racer scene with a game mode (three computer racers, so trigger elements keep four slots) and helpers
/// that build obstacles in code.
class ObstacleScene : public RacerScene {
protected:
    void SetUp() override {
        RacerScene::SetUp();
        m_Modes = GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
        m_Modes->Init();
    }

    /// A bare racer: a root with a PlayerController and a body with a rigid body and one sphere per offset,
    /// as racers whose legs carry colliders of their own.
    PlayerController* BareRacer(const std::string& name, std::vector<Vector3> colliderOffsets = {Vector3(0)}) {
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform());
        body->SetLayer(LayerMask::NameToLayer("Gameplay/Player"));
        for (const Vector3& offset : colliderOffsets) {
            GameObject* part = GameObject::Create("Part");
            part->SetLayer(LayerMask::NameToLayer("Gameplay/Player"));
            part->transform()->SetParent(body->transform());
            part->transform()->SetLocalPosition(offset);
            part->AddComponent<SphereCollider>();
        }
        auto* racer = root->AddComponent<PlayerController>();
        racer->m_Body = body->transform();
        racer->m_RB = body->AddComponent<Rigidbody>();
        root->SetActive(true);
        return racer;
    }

    /// The shipped roster of a simple race: the human racer at x = 0, computer racers 7 m apart to the left.
    PlayerManager* Roster() {
        auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        roster->m_DefaultHumanPrefab =
            Resources::Load<GameObject>("Racers/HumanRacer")->GetComponent<PlayerController>();
        roster->m_AIPrefab = Resources::Load<GameObject>("Racers/ComputerRacer")->GetComponent<PlayerController>();
        roster->m_PseudoPool = {"Ana", "Bo", "Cy", "Di"};
        roster->Setup();
        Step();
        return roster;
    }

    static BoundActions Call(GameObject* target, const char* method) { return {BoundAction{target, method}}; }

    GameModeManager* m_Modes = nullptr;
};
