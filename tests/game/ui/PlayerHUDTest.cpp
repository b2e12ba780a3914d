/*
 * Checks what a racer's display shows: the rank text with its language-dependent suffix, when the
 * fever gauge is visible, and that the label stays inside the picture. Racer() spawns the racer,
 * switches its stepper off and sets known fever figures; Hold() then feeds a constant forward
 * speed step by step, and GaugeShown() reads the result. The system language and the window flag
 * belong to the application, not to the scene, so TearDown sets both again before the next test
 * can see them.
 */
#include "game/ui/PlayerHUD.h"

#include "game/presentation/MainCamera.h"
#include "game/racers/RacerScene.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
/// The shipped human racer's HUD, over a racer held in the air (its fever charges in every phase).
class PlayerHUDTest : public RacerScene {
protected:
    void TearDown() override {
        Application::SetSystemLanguage("");
        Application::SetHasWindow(false);
        RacerScene::TearDown();
    }

    PlayerController* Racer() {
        AddFloor();
        PlayerController* racer = Spawn({0, 50, 0});
        racer->m_Stepper->SetEnabled(false);
        FeverController& fever = *racer->m_FeverController;
        // Forward speeds in the gauge tests are chosen around this 10: 12 charges the bar, 0
        // drains it, and speed mode compares with a share of it.
        fever.m_ProcValue = 10;
        fever.m_ProcTimeValue = 0.2f;
        fever.m_ProcTimeUnfillMultiplier = 1;
        return racer;
    }
    /// Steps with the forward speed held at that value.
    void Hold(PlayerController* racer, float forward, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Placing before every step discards whatever the last step did to position and speed,
            // so the racer stays at y 51 and never drifts off the wanted speed.
            Place(racer, {0, 51, 0}, {0, 0, forward});
            Step();
        }
    }
    static bool GaugeShown(PlayerController* racer) { return racer->m_HUD->m_FeverBar->activeSelf(); }
};

TEST_F(PlayerHUDTest, RanksReadWithTheSuffixOfTheSystemLanguage) {
    PlayerHUD& hud = *Racer()->m_HUD;
    // The fraction appears as a percentage in the size tag: 0.5 gives 50%. The cache test leaves
    // the shipped value in place and therefore reads 55%.
    hud.m_SuffixSizePercent = 0.5f;
    hud.m_JapaneseSuffix = "位";
    struct Case {
        const char* language;
        int rank;
        const char* suffix;
    };
    // 11 to 13 and 111 to 113 take "th" although they end in 1, 2 or 3, while 21 to 23 go back to
    // the last digit's suffix. The "en_GB" case shows that a region after the language code must
    // not defeat the match.
    const Case cases[] = {
        {"en", 1, "st"},   {"en", 2, "nd"},   {"en", 3, "rd"},   {"en", 4, "th"},      {"en", 11, "th"},
        {"en", 12, "th"},  {"en", 13, "th"},  {"en", 21, "st"},  {"en", 22, "nd"},     {"en", 23, "rd"},
        {"en", 111, "th"}, {"en", 112, "th"}, {"en", 113, "th"}, {"en_GB", 101, "st"}, {"fr", 1, "e"},
        {"fr", 2, "e"},    {"ja", 3, "位"},   {"de", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.rank));
        Application::SetSystemLanguage(c.language);
        EXPECT_EQ(hud.GetRankStr(c.rank), std::to_string(c.rank) + "<size=50%>" + c.suffix + "</size>");
    }
}

TEST_F(PlayerHUDTest, TheRankShowsFromACacheBuiltOncePerRank) {
    PlayerHUD& hud = *Racer()->m_HUD;
    Application::SetSystemLanguage("en");
    hud.SetRanks(3);
    EXPECT_EQ(hud.m_Text->text(), "3<size=55%>rd</size>");
    // Rank 3 was built under English and keeps that text after the switch. Rank 1 is first asked
    // for under French, so its text is built with the French suffix.
    Application::SetSystemLanguage("fr");
    hud.SetRanks(3);
    EXPECT_EQ(hud.m_Text->text(), "3<size=55%>rd</size>") << "a rank's text is built once";
    hud.SetRanks(1);
    EXPECT_EQ(hud.m_Text->text(), "1<size=55%>e</size>");
}

TEST_F(PlayerHUDTest, TheGaugeShowsWhileTheFeverCanFireAndHidesOnlyOnceEmptyInBarMode) {
    PlayerController* racer = Racer();
    FeverController& fever = *racer->m_FeverController;
    // The speeds and step counts below fit only the bar mode, so a change of the shipped mode
    // should stop the test here.
    ASSERT_EQ(fever.m_ProcMode, EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z);
    ASSERT_TRUE(fever.CanFever);
    EXPECT_FALSE(GaugeShown(racer)) << "hidden at creation";
    Hold(racer, 12, 4);
    EXPECT_TRUE(GaugeShown(racer)) << "a filling bar shows";
    // Two steps at rest take back only part of what four steps filled, so the gauge must stay; the
    // thirty that follow empty the bar.
    Hold(racer, 0, 2);
    EXPECT_GT(fever.GetFeverPercent(0), 0);
    EXPECT_TRUE(GaugeShown(racer)) << "a draining bar stays";
    Hold(racer, 0, 30);
    EXPECT_FALSE(GaugeShown(racer)) << "an empty bar goes";

    Hold(racer, 12, 4);
    // The speed stays at 12 from here on, unlike the hiding above, which came from standing still.
    racer->HasCrossedFinishLine = true;
    Hold(racer, 12, 30);
    EXPECT_FALSE(GaugeShown(racer)) << "never past the finish line";
}

TEST_F(PlayerHUDTest, InSpeedModeTheGaugeFollowsTheForwardSpeed) {
    PlayerController* racer = Racer();
    FeverController& fever = *racer->m_FeverController;
    fever.m_ProcMode = EFeverProcMode::ON_VELOCITY_Z;
    Hold(racer, 5, 2);  // above 0.45 × 10
    EXPECT_TRUE(GaugeShown(racer));
    // 4 lies under the 4.5 that the speed of 5 exceeded, so the gauge has to go.
    Hold(racer, 4, 20);
    EXPECT_FALSE(GaugeShown(racer));
    fever.CanFever = false;
    // 12 would be fast enough to show the gauge, so its absence comes from CanFever.
    Hold(racer, 12, 2);
    EXPECT_FALSE(GaugeShown(racer)) << "never when the racer cannot fever";
}
TEST_F(PlayerHUDTest, InAWindowALabelIsPulledWholeIntoThePictureAtEveryEdge) {
    Application::SetHasWindow(true);
    GameObject* rig = GameObject::Create("Rig");
    // The rig sleeps until the camera child and MainCamera are both in place, so MainCamera wakes
    // with a camera beneath it.
    rig->SetActive(false);
    GameObject* view = GameObject::Create("Camera");
    view->transform()->SetParent(rig->transform(), false);
    Camera* camera = view->AddComponent<Camera>();
    rig->AddComponent<MainCamera>();
    rig->SetActive(true);
    rig->transform()->SetPosition({0, 51, -20});
    PlayerController* racer = Racer();
    const PlayerHUD& hud = *racer->m_HUD;
    struct Case {
        const char* edge;
        Vector3 body;
    };
    // Seen from a camera at height 51 and z -20, these bodies stand 30 to the side, 17 above or 15
    // below the centre, and the corner case combines two of them. The last one is only 2 across
    // and 1 up, where no pull is needed.
    const Case cases[] = {{"left", {-30, 51, 0}}, {"right", {30, 51, 0}},   {"top", {0, 68, 0}},
                          {"bottom", {0, 36, 0}}, {"corner", {-30, 68, 0}}, {"inside", {2, 52, 0}}};
    const float width = float(Screen::width()), height = float(Screen::height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Place(racer, c.body);
        Step();
        const std::optional<Rect> shown = hud.PictureRect(*camera);
        // The rectangle is optional, so it has to exist before the edge checks dereference it.
        ASSERT_TRUE(shown);
        // Half a pixel of slack on each edge absorbs rounding in the projection.
        EXPECT_GE(shown->xMin(), -0.5f);
        EXPECT_LE(shown->xMax(), width + 0.5f);
        EXPECT_GE(shown->yMin(), -0.5f);
        EXPECT_LE(shown->yMax(), height + 0.5f);
        // A label already inside stays over its racer.
        if (std::string(c.edge) == "inside") {
            EXPECT_NEAR(hud.transform()->position().x, c.body.x + hud.m_PositionOffset.x, 1e-3f);
        }
    }
}
}  // namespace
