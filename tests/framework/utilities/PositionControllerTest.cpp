/*
 * Drives PositionController through the engine's real input path: a test feeds pointer events in
 * window pixels, runs frames, and reads what the controller reported to a DragRecorder on the same
 * object. Fed events take effect only when a frame runs, so the number of frames between them
 * decides how many calls are recorded. Other tests query the controller directly for the pointer
 * position or the object's depth.
 */
#include "framework/utilities/PositionController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"

using QuilloPackages::Tech::IPositionController;
using QuilloPackages::Tech::PositionController;

namespace {
/// Writes down every call, as "start", "move" or "end" with its vector.
class DragRecorder : public Component, public IPositionController {
public:
    // The value is a position for "start" and "end" but an offset for "move".
    struct Call {
        std::string kind;
        Vector3 value;
    };
    std::vector<Call> calls;

    void OnStartMove(const Vector3& position) override { calls.push_back({"start", position}); }
    void OnMove(const Vector3& offset) override { calls.push_back({"move", offset}); }
    void OnEndMove(const Vector3& position) override { calls.push_back({"end", position}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Call& call : calls) kinds.push_back(call.kind);
        return kinds;
    }
};

class PositionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
    }
    // The time scale is static, so a test that paused would otherwise stop time for the ones after
    // it.
    void TearDown() override { Time::SetTimeScale(1); }

    /// A dragged object `depth` metres in front of the camera.
    PositionController* Controller(int positionType, float depth = 10) {
        GameObject* object = GameObject::Create("Dragged");
        object->transform()->SetPosition({0, 0, depth});
        // Kept inactive until the recorder is attached and the position type set, so the
        // controller first becomes active fully configured.
        object->SetActive(false);
        // Points at the newest object only; a test that makes several controllers can read just
        // the last one's calls.
        m_Recorder = object->AddComponent<DragRecorder>();
        auto* controller = object->AddComponent<PositionController>();
        controller->m_PositionType = positionType;
        object->SetActive(true);
        return controller;
    }
    Input& input() { return m_Engine.System<Input>(); }
    /// Window pixels from the top left, as the window feeds them.
    void Press(float x, float y) { input().FeedPointer(true, x, y); }
    void Release(float x, float y) { input().FeedPointer(false, x, y); }
    void Move(float x, float y) { input().FeedPointerMove(x, y); }

    Engine m_Engine;
    DragRecorder* m_Recorder = nullptr;
};

TEST_F(PositionControllerTest, ADragReportsItsStartEachMoveScaledAndItsEndInScreenPixels) {
    PositionController* controller = Controller(PositionController::c_ScreenPixels);
    controller->m_Sensitivity = 2;
    const float height = float(Screen::height());
    Press(100, 100);
    m_Engine.RunFrames(1);
    Move(130, 60);
    m_Engine.RunFrames(1);
    Release(130, 60);
    m_Engine.RunFrames(1);

    // Every frame of the drag gives a "move", including those of the press and the release, so
    // three frames yield three.
    ASSERT_EQ(m_Recorder->Kinds(), (std::vector<std::string>{"start", "move", "move", "move", "end"}));
    EXPECT_EQ(m_Recorder->calls[0].value, Vector3(100, height - 100, 0)) << "from the bottom left";
    EXPECT_EQ(m_Recorder->calls[1].value, Vector3(0, 0, 0));
    // The pointer went 30 right and from 100 to 60 below the top, which is 40 up; the sensitivity
    // of 2 doubles this to (60, 80). Start and end positions are not scaled.
    EXPECT_EQ(m_Recorder->calls[2].value, Vector3(60, 80, 0));
    EXPECT_EQ(m_Recorder->calls[4].value, Vector3(130, height - 60, 0));
    EXPECT_FALSE(controller->IsMoving());
}

TEST_F(PositionControllerTest, APressAndReleaseInOneFrameStartsMovesByNothingAndEnds) {
    Controller(PositionController::c_ScreenPixels);
    // Both events are fed before the frame, and neither may be lost: the whole drag is reported
    // within it.
    Press(50, 50);
    Release(50, 50);
    m_Engine.RunFrames(1);
    ASSERT_EQ(m_Recorder->Kinds(), (std::vector<std::string>{"start", "move", "end"}));
    EXPECT_EQ(m_Recorder->calls[1].value, Vector3(0, 0, 0));
}

TEST_F(PositionControllerTest, PositionTypesGivePixelsFractionsOrTheWorldPointAtTheObjectsDepth) {
    const Vector2 centre(float(Screen::width()) / 2, float(Screen::height()) / 2);
    // The centre has the same height from the top as from the bottom, so the expected pixels need
    // no flip. It also lies on the camera's axis, so the world point at depth 7 is (0, 0, 7).
    Move(centre.x, centre.y);
    m_Engine.RunFrames(1);
    struct Case {
        int type;
        Vector3 expected;
    };
    for (const Case& c : {Case{PositionController::c_ScreenPixels, {centre.x, centre.y, 0}},
                          Case{PositionController::c_ScreenFraction, {0.5f, 0.5f, 0}},
                          Case{PositionController::c_WorldPoint, {0, 0, 7}}, Case{3, {-1, -1, -1}}}) {
        PositionController* controller = Controller(c.type, 7);
        // Sentinel value: type 3 matches none of the named types, and GetPos must then leave its
        // argument untouched.
        Vector3 position(-1, -1, -1);
        controller->GetPos(position);
        EXPECT_NEAR(position.x, c.expected.x, 1e-3f) << "type " << c.type;
        EXPECT_NEAR(position.y, c.expected.y, 1e-3f) << "type " << c.type;
        EXPECT_NEAR(position.z, c.expected.z, 1e-3f) << "type " << c.type;
    }
}

TEST_F(PositionControllerTest, DepthIsTheDistanceAlongTheCamerasView) {
    PositionController* controller = Controller(PositionController::c_WorldPoint, 10);
    controller->transform()->SetPosition({4, -3, 10});
    // The straight distance to (4, -3, 10) would be about 11.2; only the 10 along the view counts.
    // After the turn by 90 degrees the camera looks along x, so the depth becomes 4.
    EXPECT_NEAR(controller->GetDepth(), 10, 1e-4f) << "sideways offsets do not count";
    Camera::main()->transform()->SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_NEAR(controller->GetDepth(), 4, 1e-4f);
}

TEST_F(PositionControllerTest, PausingOrReachingTheInterfaceEndsADragAndIgnoresThePointer) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "time scale 0" : "over the interface");
        PositionController* controller = Controller(PositionController::c_ScreenPixels);
        Press(10, 10);
        m_Engine.RunFrames(1);
        if (pause)
            Time::SetTimeScale(0);
        else
            input().SetPointerOverUiQuery([] { return true; });
        // This movement must not be reported: the next frame adds only "end", and the one after it
        // adds nothing.
        Move(40, 40);
        m_Engine.RunFrames(2);
        EXPECT_EQ(m_Recorder->Kinds(), (std::vector<std::string>{"start", "move", "end"}));
        EXPECT_FALSE(controller->IsMoving());

        Release(40, 40);
        Press(40, 40);
        m_Engine.RunFrames(1);
        EXPECT_EQ(m_Recorder->calls.size(), 3u) << "presses are ignored while it lasts";
        Time::SetTimeScale(1);
        input().SetPointerOverUiQuery({});
        // Lets go of the press fed above, so the next pass starts with the pointer up.
        Release(40, 40);
        m_Engine.RunFrames(1);
        // Keeps this pass's controller from reacting to the next pass's press.
        controller->gameObject()->SetActive(false);
    }
}
}  // namespace
