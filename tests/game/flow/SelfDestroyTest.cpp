#include "game/flow/SelfDestroy.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {

TEST(SelfDestroyTest, RemovesItsObjectOnTheFirstFrameMoreThanOneSecondAfterCreation) {
    Engine engine;
    Ref<GameObject> effect = GameObject::Create("Effect");
    effect->AddComponent<SelfDestroy>();
    // Quarter-second frames land exactly on 1 s, where the delay is reached but not passed.
    for (int frame = 1; frame <= 4; ++frame) {
        engine.Frame(0.25f);
        ASSERT_NE(effect.get(), nullptr) << "gone after frame " << frame;
    }
    engine.Frame(0.25f);
    EXPECT_EQ(effect.get(), nullptr);
}

}  // namespace
