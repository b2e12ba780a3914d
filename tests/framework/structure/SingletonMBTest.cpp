/*
 * Checks that the look-up behind Instance() caches what it finds, warns about duplicates and
 * creates nothing itself. Each test builds its own engine, so the objects of one are gone before
 * the next looks.
 */
#include "framework/structure/SingletonMB.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

class TestManager : public SingletonMB<TestManager> {};

constexpr const char* c_DuplicateWarning = "There is more than one manager of this type in this scene : TestManager";

TEST(SingletonMBTest, ADuplicateWarnsOnEveryLookUpThatFindsTheCacheEmpty) {
    Engine engine;
    TestManager* first = GameObject::Create("First")->AddComponent<TestManager>();
    TestManager* second = GameObject::Create("Second")->AddComponent<TestManager>();
    LogCapture log;

    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(log.Count(LogLevel::Warning, c_DuplicateWarning), 1) << "the second look-up is served by the cache";
    EXPECT_EQ(log.entries().size(), 1u);

    // A destroyed instance counts as absent: the look-up runs again and finds the one left.
    Object::DestroyImmediate(first->gameObject());
    // One manager is left, so this new search adds no warning and the count stays at 1.
    EXPECT_EQ(TestManager::Instance(), second);
    EXPECT_EQ(log.Count(LogLevel::Warning, c_DuplicateWarning), 1);
}

TEST(SingletonMBTest, NothingIsCreatedOnDemand) {
    Engine engine;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    // Counting the engine's objects shows that the failed look-up left nothing behind.
    int objects = 0;
    engine.ForEachObject([&](GameObject&) { ++objects; });
    EXPECT_EQ(objects, 0);
}

}  // namespace
