/*
 * Runs four kinds of component tween through one loop. Each table row adds its component, starts
 * its tween and reads the value back, casting Component* to the type it added so that the loop
 * needs no knowledge of it. The loop checks the value halfway and at the end, then destroys the
 * object under a second tween.
 */
#include "platform/tween/ComponentTweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace {
TEST(ComponentTweensTest, EachKindReachesItsEndValueAndDiesWithItsComponent) {
    Engine engine;
    engine.RegisterScene(0, "Test", [] {});
    engine.LoadSceneNow(0);
    struct Case {
        const char* name;
        std::function<Component*(GameObject*)> add;
        std::function<Tween(Component*)> start;  // half a second, linear
        std::function<float(Component*)> read;
        float end;
    };
    const Case cases[] = {
        {"field of view", [](GameObject* o) { return o->AddComponent<Camera>(); },
         [](Component* c) { return DOFieldOfView(static_cast<Camera*>(c), 75, 0.5f); },
         [](Component* c) { return static_cast<Camera*>(c)->fieldOfView(); }, 75},
        {"fade", [](GameObject* o) { return o->AddComponent<CanvasGroup>(); },
         [](Component* c) { return DOFade(static_cast<CanvasGroup*>(c), 0, 0.5f); },
         [](Component* c) { return static_cast<CanvasGroup*>(c)->alpha(); }, 0},
        {"fill", [](GameObject* o) { return o->AddComponent<Image>(); },
         [](Component* c) { return DOFillAmount(static_cast<Image*>(c), 0.25f, 0.5f); },
         [](Component* c) { return static_cast<Image*>(c)->fillAmount(); }, 0.25f},
        {"slider", [](GameObject* o) { return o->AddComponent<Slider>(); },
         [](Component* c) { return DOValue(static_cast<Slider*>(c), 0.75f, 0.5f); },
         [](Component* c) { return static_cast<Slider*>(c)->value(); }, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component* component = c.add(GameObject::Create(c.name));
        const float start = c.read(component);
        // Linear easing makes the halfway value simply the mean of start and end.
        Tween tween = c.start(component).SetEase(Ease::Linear);
        engine.RunFrames(15);
        // The tolerance is 5% of the distance: a fade from 1 to 0 must read 0.5 within 0.05.
        EXPECT_NEAR(c.read(component), (start + c.end) / 2, std::abs(c.end - start) * 0.05f);
        // 31 frames in all, one past the 30 that half a second takes at 60 frames a second.
        engine.RunFrames(16);
        EXPECT_FLOAT_EQ(c.read(component), c.end);
        EXPECT_FALSE(tween.IsActive());

        // Two frames are far fewer than this tween needs, so it can only be inactive because its
        // object is gone.
        Tween doomed = c.start(component);
        Object::DestroyImmediate(component->gameObject());
        engine.RunFrames(2);
        EXPECT_FALSE(doomed.IsActive());
    }
    // Captures from here on, so the count covers only the call with a null target.
    LogCapture capture;
    EXPECT_FALSE(DOFade(nullptr, 1, 1).IsActive());
    EXPECT_EQ(capture.Count(LogLevel::Error, "DOFade: the target is null"), 1);
}
}  // namespace
