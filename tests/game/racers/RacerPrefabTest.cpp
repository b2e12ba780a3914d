#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerBody.h"
#include "platform/core/Log.h"
#include "game/racers/RacerScene.h"

namespace {

using RacerPrefabTest = RacerScene;

TEST_F(RacerPrefabTest, RacersLoadWithoutErrorsAndStandOnTheirLegs) {
    for (const char* prefab : {"Racers/HumanRacer", "Racers/ComputerRacer"}) {
        SCOPED_TRACE(prefab);
        LogCapture log;
        AddFloor();
        PlayerController* racer = Spawn({0, 0, 0}, prefab);
        ASSERT_NE(racer, nullptr);
        Step(100);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (const LogEntry& entry : log.entries()) ADD_FAILURE() << entry.message;
        EXPECT_NEAR(Body(racer).position().y, racer->m_HeightOffset, 0.15f);
        EXPECT_EQ(racer->m_MoveMode, PlayerController::EPlayerMoveMode::WALK);
        Object::DestroyImmediate(racer->gameObject());
    }
}

}  // namespace
