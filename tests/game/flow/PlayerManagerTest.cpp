#include <gtest/gtest.h>

#include "game/flow/PlayerManager.h"
#include "game/racers/FollowPlayer.h"
#include "game/racers/HumanPlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace {
TEST(PlayerManagerTest, SetupSpawnsTheHumanFromItsTemplateAndFollowersFollowIt) {
    Engine engine;
    engine.RegisterScene(0, "Test", [] {});
    engine.LoadSceneNow(0);
    auto humanTemplate = GameObject::CreateDetached("HumanRacer");
    auto* templateController = humanTemplate->AddComponent<HumanPlayerController>();
    auto body = GameObject::CreateDetached("Body");
    templateController->m_Body = body->transform();
    Engine::Attach(std::move(body), humanTemplate.get());

    auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    roster->m_DefaultHumanPrefab = templateController;
    roster->m_StartPosition = {0, 1, 2};
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform()->SetPosition({0, 5, 12});
    backdrop->AddComponent<FollowPlayer>();
    int announced = 0;
    roster->onHumanPlayerInstantiated.Add([&](PlayerController*) { ++announced; });

    roster->Setup();
    PlayerController* human = roster->HumanPlayer();
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->ID, 0);
    EXPECT_EQ(human->Pseudo, "You");
    EXPECT_EQ(human->transform()->position(), (Vector3{0, 1, 2}));
    EXPECT_EQ(announced, 1);

    human->m_Body->SetPosition({0, 1, 30});
    engine.RunFrames(3);
    EXPECT_EQ(backdrop->transform()->position(), (Vector3{0, 5, 40}));  // kept its offset of (0, 4, 10)

    roster->Clear();
    engine.RunFrames(1);
    EXPECT_EQ(roster->HumanPlayer(), nullptr);

    LogCapture capture;
    roster->m_DefaultHumanPrefab = nullptr;
    roster->Setup();
    EXPECT_EQ(capture.Count(LogLevel::Error, "no human racer template"), 1);
}
}  // namespace
