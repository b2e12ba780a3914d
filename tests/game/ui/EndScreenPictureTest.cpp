#include <gtest/gtest.h>

#include "game/ui/ScreenScene.h"
#include "platform/render/OffscreenWindow.h"

namespace {
/// The end screens drawn in an offscreen window of the default size, over a black scene.
class EndScreenPictureTest : public ScreenScene {
protected:
    void TearDown() override {
        m_Window.reset();
        ScreenScene::TearDown();
    }

    /// A fresh scene with the screens and a window drawing it; false where no OpenGL context can be made.
    bool StartDrawn() {
        m_Window.reset();
        StartWithScreens();
        KeepDriverLoaded();
        std::string error;
        m_Window = Window::Open(Offscreen(), error);
        m_Error = error;
        return m_Window != nullptr;
    }

    template <class T> Texture2D RevealedPicture() {
        T& view = *T::Instance();
        SecondsUntil([&] { return Active(view.m_ContinueButton); });
        m_Engine->RunFrames(30);
        Texture2D picture = m_Window->ReadPixels();
        m_Window->Present();
        return picture;
    }

    /// Share of the region's pixels that pass the test.
    template <class Test>
    static float Share(const Texture2D& picture, int left, int top, int right, int bottom, Test test) {
        int passing = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) passing += test(Pixel(picture, x, y)) ? 1 : 0;
        return float(passing) / float((right - left) * (bottom - top));
    }

    std::unique_ptr<Window> m_Window;
    std::string m_Error;
};

bool Bright(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST_F(EndScreenPictureTest, AWonAndALostRaceShowTheirTitleBadgeAndTheLeaderboard) {
    struct Case {
        int rank;
        bool (*badge)(Color32);
    };
    auto gold = [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    auto red = [](Color32 c) { return c.r > 180 && c.g < 110 && c.b < 110; };
    for (const Case& c : {Case{1, +gold}, Case{2, +red}}) {
        SCOPED_TRACE(c.rank);
        if (!StartDrawn()) GTEST_SKIP() << "no offscreen OpenGL context here: " << m_Error;
        EndRace(c.rank);
        const Texture2D picture = c.rank == 1 ? RevealedPicture<SuccessView>() : RevealedPicture<FailureView>();
        // The badge across the top (canvas 150…410 from the top, half size in this window): its colour
        // around the title, whose white letters fill part of its middle.
        EXPECT_GT(Share(picture, 30, 80, 510, 200, c.badge), 0.5f);
        EXPECT_GT(Share(picture, 60, 110, 480, 170, Bright), 0.08f);
        // Four leaderboard rows from canvas 460 down, 104 apart: white position, name and coin letters
        // on each, and the gap below the last row empty.
        for (int row = 0; row < 4; ++row) {
            const int top = 230 + row * 52;
            EXPECT_GT(Share(picture, 30, top + 8, 510, top + 40, Bright), 0.01f) << "row " << row;
        }
        EXPECT_EQ(Share(picture, 30, 445, 510, 600, Bright), 0) << "no fifth row";
    }
}
}  // namespace
