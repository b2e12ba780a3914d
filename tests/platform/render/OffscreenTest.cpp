/*
 * Draws small scenes into a hidden window and judges the pixels read back from it. The fixture
 * owns an engine and a window; its tests build a scene from objects and components, call Frame()
 * for a picture and sample it at fixed points or points projected through the camera. Picture rows
 * count from the top while the camera's screen y counts upwards, hence the recurring 959 - y. The
 * window tests let RunWindow or RunView open the window instead and judge exit codes, screenshots,
 * printed text or counts. Debug UI switches outlive a test, so tests that enable it switch it off
 * again.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/debugui/DebugUi.h"
#include "platform/input/Input.h"
#include "platform/math/Quat.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OffscreenWindow.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawData.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

namespace fs = std::filesystem;

namespace {

/// Two quads in window pixels, a plain green one and one showing a picture, and a yellow metre-wide
/// quad on a world-space canvas at `m_WorldQuad`.
class QuadSource : public UiDrawSource {
public:
    // The centre of the yellow quad. At x = 1.3 its left edge is at 0.8, clear of the cube at the
    // origin, whose half width after a 35° turn is about 0.7.
    Vector3 m_WorldQuad{1.3f, 0.f, 0.f};

    // Samples rely on these places: (100, 100) falls inside this quad (x 40 to 160, y 60 to 140),
    // (360, 100) inside the pictured one (x 300 to 420), and (250, 100) in the gap between them.
    static constexpr Vector4 c_Plain{40, 60, 120, 80};  // x, y, width, height
    static constexpr Vector4 c_Pictured{300, 60, 120, 80};

    QuadSource() {
        m_Picture.width = m_Picture.height = 2;
        Fill({255, 0, 255, 255});
    }
    // Writes one colour to the four RGBA pixels, 16 bytes in all, and then raises the version. The
    // raised version is what makes the renderer upload the picture again; without it a later
    // colour would not reach the screen.
    void Fill(Color32 color) {
        m_Picture.pixels.resize(16);
        for (size_t i = 0; i < 16; i += 4) {
            m_Picture.pixels[i] = color.r;
            m_Picture.pixels[i + 1] = color.g;
            m_Picture.pixels[i + 2] = color.b;
            m_Picture.pixels[i + 3] = color.a;
        }
        ++m_Picture.version;
    }
    Texture2D& picture() { return m_Picture; }
    // Rebuilds the list from nothing for each call and returns a reference to the member, so the
    // result holds until the next call. Clearing first keeps quads of earlier frames from piling
    // up.
    const UiDrawData& BuildDrawData() override {
        m_Data.canvases.assign(1, {});
        UiCanvasDrawData& canvas = m_Data.canvases[0];
        Quad(canvas, c_Plain, Color::green, nullptr);
        Quad(canvas, c_Pictured, Color::white, &m_Picture);
        UiCanvasDrawData world;
        world.worldSpace = true;
        world.canvasToWorld = glm::translate(Matrix4x4(1.f), m_WorldQuad);
        Quad(world, {-0.5f, -0.5f, 1.f, 1.f}, Color::yellow, nullptr);
        // Inserting at the front moves the window canvas, so the `canvas` reference above is dead
        // from here on; both of its quads have to be added before this line.
        m_Data.canvases.insert(m_Data.canvases.begin(), std::move(world));
        return m_Data;
    }

private:
    // Appends four corners and two triangles that share the diagonal from corner 0 to corner 2.
    // Indices count from the canvas's own vertices: the first quad gets 0, 1, 2, 0, 2, 3 with its
    // command starting at index 0, the second gets 4, 5, 6, 4, 6, 7 starting at index 6.
    static void Quad(UiCanvasDrawData& canvas, Vector4 rect, Color color, const Texture2D* texture) {
        auto base = std::uint32_t(canvas.vertices.size());
        auto first = std::uint32_t(canvas.indices.size());
        canvas.vertices.push_back({{rect.x, rect.y}, {0, 0}, color});
        canvas.vertices.push_back({{rect.x + rect.z, rect.y}, {1, 0}, color});
        canvas.vertices.push_back({{rect.x + rect.z, rect.y + rect.w}, {1, 1}, color});
        canvas.vertices.push_back({{rect.x, rect.y + rect.w}, {0, 1}, color});
        canvas.indices.insert(canvas.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        canvas.commands.push_back({texture, first, 6, {0, 0, -1, -1}});
    }
    Texture2D m_Picture;
    UiDrawData m_Data;
};

// The sum of the three channel distances, from 0 to 765, with alpha left out. Magenta against
// white gives 255, since green alone differs.
int Difference(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// An engine with an offscreen window; skipped where no OpenGL 3.3 context can be made.
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the test's own window: the first call in the process clears the
        // render world's backend and the has-window flag, which would cut off a window already
        // opened.
        KeepDriverLoaded();
        std::string error;
        m_Window = Window::Open(Offscreen(), error);
        // A skip here also keeps the test body from running, so the tests use m_Window without a
        // null check. TearDown still runs and therefore touches the engine alone.
        if (!m_Window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    }
    // A test's QuadSource is a local of its body and is gone by now, so the render world has to
    // let go of the pointer before anything could draw through it.
    void TearDown() override { m_Engine.System<RenderWorld>().SetUiDrawSource(nullptr); }

    /// A camera 4 m in front of the origin looking at it, a sun and a sky gradient.
    void Stage() {
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->transform()->SetPosition({0, 1.5f, -4});
        // Aiming at the origin puts it in the middle of the window, pixel (270, 480) at the
        // default size, where several tests sample. The position has to be set first because the
        // direction depends on it.
        camera->transform()->LookAt({0, 0, 0});
        auto* sky = camera->AddComponent<BackgroundGradient>();
        sky->m_TopColor = Color::blue;
        sky->m_BottomColor = Color::white;
        // Called by hand once both colours are set, so that the component takes up these and not
        // the ones it was added with.
        sky->OnEnable();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
        sun->AddComponent<Light>();
    }
    /// The stage with a red cube at the origin turned towards the light, and the quads over it.
    void StageRedCubeUnderQuads(QuadSource& quads) {
        Stage();
        // The material is a member of the fixture because the renderer keeps a pointer to it after
        // this helper has returned.
        m_Red.SetColor(Color::red);
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(&m_Red);
        cube->transform()->SetEulerAngles({0, 35, 0});
        m_Engine.System<RenderWorld>().SetUiDrawSource(&quads);
    }
    // Runs one engine frame, lays the debug overlay over it and reads the picture before Present,
    // since OpenGL leaves the back buffer undefined after a swap. Calling it twice advances the
    // scene by two frames.
    Texture2D Frame() {
        m_Engine.RunFrames(1);
        m_Window->DrawOverlay();
        Texture2D picture = m_Window->ReadPixels();
        m_Window->Present();
        return picture;
    }

    // Members are destroyed from the last to the first, so the window goes while the engine is
    // still there. Swapping these two would close the window after its engine.
    Engine m_Engine;
    std::unique_ptr<Window> m_Window;
    Material m_Red;
};

// One frame is checked for background, lit mesh, window canvas and world canvas together, after a
// round trip through a PNG file so that writing and reading are covered too. A second frame then
// checks that a changed picture is uploaded.
TEST_F(OffscreenTest, LitCubeOnGradientWithCanvasQuads) {
    QuadSource quads;
    StageRedCubeUnderQuads(quads);

    Texture2D picture = Frame();
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    fs::path file = fs::temp_directory_path() / ("offscreen-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(TextureFiles::WritePng(file, picture));
    Texture2D read;
    ASSERT_TRUE(TextureFiles::ReadPng(file, read));
    fs::remove(file);
    EXPECT_EQ(read.width, 540);
    EXPECT_EQ(read.height, 960);

    Color32 top = Pixel(read, 270, 5), bottom = Pixel(read, 270, 954), centre = Pixel(read, 270, 480);
    EXPECT_GT(Difference(top, bottom), 100) << "the background is a gradient";
    EXPECT_GT(top.b, top.r) << "blue at the top";
    // The checks ask for a lead of 60 in one channel instead of an exact colour because lighting
    // changes the brightness. The sky cannot pass this one: between blue and white its red and
    // green are equal.
    EXPECT_GT(centre.r, centre.g + 60) << "the red cube in the middle";
    EXPECT_GT(centre.r, centre.b + 60);

    // The cube's faces turned towards and away from the sun differ in light.
    Color32 left = Pixel(read, 215, 500), right = Pixel(read, 325, 500);
    EXPECT_GT(Difference(left, right), 10) << "lit faces differ";

    Color32 plain = Pixel(read, 100, 100), pictured = Pixel(read, 360, 100), besides = Pixel(read, 250, 100);
    EXPECT_GT(Difference(plain, besides), 100) << "the green quad covers the background";
    EXPECT_GT(plain.g, 200);
    EXPECT_GT(Difference(pictured, besides), 100) << "the pictured quad covers the background";
    EXPECT_GT(pictured.r, 200);
    EXPECT_GT(pictured.b, 200);

    // The quad's centre is projected through the same camera that drew it, so the check follows
    // the camera if the stage moves. A screen y of 700 becomes picture row 259.
    Vector3 world = Camera::main()->WorldToScreenPoint(quads.m_WorldQuad);
    Color32 onCanvas = Pixel(read, int(world.x), 959 - int(world.y));
    EXPECT_GT(onCanvas.r, 200) << "the world-space canvas is drawn where the camera sees it";
    EXPECT_GT(onCanvas.g, 200);
    // Low blue tells the yellow quad from the sky, which has full blue from top to bottom.
    EXPECT_LT(onCanvas.b, 100);

    // From magenta to cyan, red drops from 255 to 0 at the same pixel, so an old upload still on
    // the screen would fail the check below.
    quads.Fill({0, 255, 255, 255});
    Color32 changed = Pixel(Frame(), 360, 100);
    EXPECT_LT(changed.r, 50) << "a picture whose version changed is uploaded again";
    EXPECT_GT(changed.g, 200);
}

TEST_F(OffscreenTest, AScaledSceneFillsTheScreenInWholePixelSquaresUnderFullCanvases) {
    QuadSource quads;
    StageRedCubeUnderQuads(quads);
    // At half scale the scene is drawn at 270×480 and enlarged to the window's 540×960, so a scene
    // pixel covers two by two window pixels. Canvases keep the full resolution.
    m_Window->renderer().SetRenderScale(0.5f);

    Texture2D picture = Frame();
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    EXPECT_GT(Pixel(picture, 270, 5).b, Pixel(picture, 270, 5).r) << "the sky over the whole screen";
    EXPECT_GT(Pixel(picture, 270, 480).r, Pixel(picture, 270, 480).g + 60) << "the cube where it stood";
    // Across the cube's edges each scene pixel covers a square of two by two screen pixels.
    int squares = 0, edges = 0;
    // Steps of two from even starts put x, y on the top left pixel of a block: 100 rows by 120
    // columns. An odd start would straddle two blocks and fail along edges.
    for (int y = 400; y < 600; y += 2)
        for (int x = 150; x < 390; x += 2) {
            const Color32 corner = Pixel(picture, x, y);
            // Counts clear jumps between neighbouring blocks. Without enough of them the area
            // could be plain colour, where blocks are uniform whatever the scaling does.
            if (Difference(corner, Pixel(picture, x - 2, y)) > 60) ++edges;
            squares += Difference(corner, Pixel(picture, x + 1, y)) == 0 &&
                       Difference(corner, Pixel(picture, x, y + 1)) == 0 &&
                       Difference(corner, Pixel(picture, x + 1, y + 1)) == 0;
        }
    EXPECT_GT(edges, 20);
    // All 12,000 blocks have to be uniform to the last bit; smoothing during the enlargement would
    // blend colours across the cube's outline and lower the count.
    EXPECT_EQ(squares, 100 * 120);
    EXPECT_GT(Pixel(picture, 100, 100).g, 200) << "canvases still drawn over the scene";

    // A scale of 0 leaves the choice to the renderer. A software rasteriser gets 0.5 at 1920×1080
    // and 0.25 at 7680×4320, which makes 1920×1080 of it; other renderers stay at 1.
    m_Window->renderer().SetRenderScale(0.f);
    EXPECT_EQ(m_Window->renderer().RenderScaleFor({540, 960}), 1.f) << "a phone-sized screen keeps every pixel";
    EXPECT_EQ(m_Window->renderer().RenderScaleFor({1920, 1080}),
              m_Window->renderer().softwareRasteriser() ? 0.5f : 1.f);
    EXPECT_EQ(m_Window->renderer().RenderScaleFor({7680, 4320}),
              m_Window->renderer().softwareRasteriser() ? 0.25f : 1.f);
}

TEST_F(OffscreenTest, APictureShownOnACanvasFirstStillShowsOnAFarMesh) {
    Stage();
    QuadSource quads;
    m_Engine.System<RenderWorld>().SetUiDrawSource(&quads);
    quads.Fill({255, 0, 255, 255});
    // The picture is not looked at. This frame is drawn so that the texture is first uploaded for
    // a canvas, before a mesh uses it.
    Frame();
    // The canvas's picture has no smaller levels yet; a far mesh reads them.
    Material pictured;
    pictured.SetColor(Color::white);
    pictured.SetTexture("_MainTex", &quads.picture());
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(&pictured);
    // About 65 m from the camera the cube is a few pixels wide, so its texture is shrunk and read
    // from the smaller levels.
    cube->transform()->SetPosition({0, -10, 60});
    Vector3 screen = Camera::main()->WorldToScreenPoint(cube->transform()->position());
    Color32 seen = Pixel(Frame(), int(screen.x), 959 - int(screen.y));
    // White material leaves the texture's colour as it is. Red has to lead green, which bare sky
    // cannot give because the two are equal there.
    EXPECT_GT(seen.r, seen.g + 60) << "the picture's magenta";
    EXPECT_GT(seen.b, seen.g + 60);
}

TEST_F(OffscreenTest, StaticBoxesShareAFewDrawCalls) {
    Stage();
    Material floor, walls;
    floor.SetColor(Color::gray);
    walls.SetColor(Color::yellow);
    // Four boxes to a row and 150 rows. Each third box takes `walls`, so 200 boxes have one
    // material and 400 the other, with the two interleaved: drawing in creation order would need
    // far more calls than the limit.
    for (int i = 0; i < 600; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition({float(i % 4) - 1.5f, -1.f, float(i / 4) * 1.5f});
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 3 ? &floor : &walls);
    }
    Frame();
    // One mesh with two materials makes two instanced draws and the sky a third, which leaves one
    // to spare.
    EXPECT_LE(m_Window->renderer().drawCalls(), 4) << "one instanced draw per mesh and material, plus the sky";
}

TEST_F(OffscreenTest, FarRoundShapesAndPicturedMeshesShowTheirColours) {
    Stage();
    Material red, pictured;
    red.SetColor(Color::red);
    Texture2D green;
    // A picture of a single green pixel with its version set by hand, since here the pixels are
    // filled in directly.
    green.width = green.height = 1;
    green.pixels = {0, 255, 0, 255};
    green.version = 1;
    pictured.SetColor(Color::white);
    pictured.SetTexture("_MainTex", &green);
    struct Case {
        const char* what;
        PrimitiveType shape;
        Vector3 position;
        Material* material;
        // Picks the expected leading colour: red for the plain material, green for the pictured
        // cube.
        bool redShows;
    };
    // Spheres 1 m across at 5, 30 and 80 m take each level of detail.
    const Vector3 ahead = glm::normalize(Vector3(0, -1.5f, 4)), camera(0, 1.5f, -4);
    // Positions run along the camera's view line with a shift to the side. The shift per metre
    // ahead is -0.24, -0.13, 0.1 and 0.24, so the four centres land on different columns and do
    // not hide each other.
    const Case cases[] = {
        {"near sphere", PrimitiveType::Sphere, camera + ahead * 5.f + Vector3(-1.2f, 0, 0), &red, true},
        {"sphere at 30 m", PrimitiveType::Sphere, camera + ahead * 30.f + Vector3(-4, 0, 0), &red, true},
        {"capsule at 80 m", PrimitiveType::Capsule, camera + ahead * 80.f + Vector3(8, 0, 0), &red, true},
        {"pictured cube", PrimitiveType::Cube, camera + ahead * 5.f + Vector3(1.2f, 0, 0), &pictured, false},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create(c.what);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(Mesh::Primitive(c.shape));
        renderer->SetSharedMaterial(c.material);
        object->transform()->SetPosition(c.position);
    }
    Texture2D picture = Frame();
    for (const Case& c : cases) {
        Vector3 screen = Camera::main()->WorldToScreenPoint(c.position);
        Color32 seen = Pixel(picture, int(screen.x), 959 - int(screen.y));
        // Either check also fails on bare sky, where red equals green, so a shape that was not
        // drawn is noticed.
        if (c.redShows)
            EXPECT_GT(seen.r, seen.g + 60) << c.what;
        else
            EXPECT_GT(seen.g, seen.r + 60) << c.what << ": its picture's colour";
        EXPECT_GT(seen.r + seen.g, seen.b + 60) << c.what << " covers the sky";
    }
}

TEST_F(OffscreenTest, ParticlesAndTrailsDraw) {
    Stage();
    GameObject* effect = GameObject::Create("Effect");
    auto* particles = effect->AddComponent<ParticleSystem>();
    // No speed, no spawn radius and no emission rate leave the one particle from Emit(1) resting
    // at the origin, in the middle of the window.
    particles->main().startSpeed = {0, 0};
    particles->main().startSize = {1.5f, 1.5f};
    particles->main().startColor = Color::green;
    particles->emission().rateOverTime = 0;
    particles->shape().radius = 0;
    particles->Emit(1);
    Color32 centre = Pixel(Frame(), 270, 480);
    // Adding green to the sky raises green and leaves red alone, so green takes the lead although
    // the sky had both equal.
    EXPECT_GT(centre.g, centre.r + 60) << "an additive green dot in front of the sky";
}

TEST_F(OffscreenTest, DebugOverlayDrawsOnlyWhileShown) {
    Stage();
    int drawn = 0;
    // Counts how often the overlay asks for its content. The count has to match the frames drawn
    // while the overlay was both enabled and visible.
    Subscription token = DebugUi::onDraw().Subscribe([&] { ++drawn; });
    Frame();
    EXPECT_EQ(drawn, 0);
    DebugUi::SetVisible(true);  // a player's run: the overlay stays off
    Frame();
    EXPECT_EQ(drawn, 0);
    DebugUi::SetEnabled(true);
    DebugUi::SetVisible(true);
    Frame();
    Frame();
    DebugUi::SetVisible(false);
    Frame();
    DebugUi::SetEnabled(false);
    // The handler writes to the local `drawn`, so it is unsubscribed before that variable goes.
    token.Reset();
    EXPECT_EQ(drawn, 2);
}

TEST(WindowTest, RunsFramesAndWritesTheLastOne) {
    // The engine comes first because KeepDriverLoaded reaches it through Engine::Get().
    Engine engine;
    KeepDriverLoaded();
    std::string error;
    // This window is a probe: the temporary is closed again at the end of the condition, and
    // RunWindow opens its own.
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    fs::path file = fs::temp_directory_path() / ("window-" + std::to_string(::getpid()) + ".png");
    struct FrameCounter : Component {
        int* frames = nullptr;
        void Update() override { ++*frames; }
    };
    int frames = 0;
    // The component counts into a variable of the test, so the number can be read after the run
    // whatever became of the object.
    GameObject::Create("Counter")->AddComponent<FrameCounter>()->frames = &frames;
    CreateViewerStage({{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(RunWindow(Offscreen({200, 300}, 5, file.string())), 0);
    EXPECT_EQ(frames, 5);
    Texture2D picture;
    ASSERT_TRUE(TextureFiles::ReadPng(file, picture));
    fs::remove(file);
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.height, 300);
}

TEST(WindowTest, FrameStatisticsAreOneJsonLineAtExitOverTheFramesDrawn) {
    Engine engine;
    KeepDriverLoaded();
    std::string error;
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    CreateViewerStage({{0, 0, 0}, {1, 1, 1}});
    Material red;
    red.SetColor(Color::red);
    GameObject::Create("Cube")->AddComponent<MeshRenderer>()->SetSharedMaterial(&red);
    WindowOptions options = Offscreen({200, 300}, 6);
    options.frameStats = true;
    // Capturing starts right before the run and ends right after it, so the single newline counted
    // below covers what the whole run printed.
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWindow(options), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    const nlohmann::json stats = nlohmann::json::parse(printed);
    for (const char* key : {"fps", "p50_ms", "p99_ms", "max_ms", "draw_calls", "triangles"})
        EXPECT_TRUE(stats.contains(key) && stats[key].is_number()) << key;
    EXPECT_GT(stats["fps"].get<double>(), 0);
    // The median cannot exceed the 99th percentile, nor that the maximum; a mix-up of the three
    // fields would show here.
    EXPECT_LE(stats["p50_ms"].get<double>(), stats["p99_ms"].get<double>());
    EXPECT_LE(stats["p99_ms"].get<double>(), stats["max_ms"].get<double>());
    EXPECT_GE(stats["draw_calls"].get<double>(), 1);
    EXPECT_GE(stats["triangles"].get<double>(), 12);  // the cube's, at least
}

TEST(WindowTest, TheScreenshotShowsTheDebugPanelOverTheGame) {
    Engine engine;
    KeepDriverLoaded();
    std::string error;
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    CreateViewerStage({{0, 0, 0}, {1, 1, 1}});
    bool flag = false;
    // The option reads and writes `flag` through its two functions, so the flag has to outlive the
    // panel that holds them.
    const DebugOption<bool> option{[&] { return flag; }, [&](bool value) { flag = value; }};
    const DebugPanel panel("Options", {{"Tests", "Flag", option, {}}});
    DebugUi::SetEnabled(true);
    // Runs two frames with the overlay on or off and returns the raw pixels. The same file name
    // serves both calls because each removes its file after reading it.
    auto screenshot = [](bool overlay) {
        const fs::path file = fs::temp_directory_path() / ("overlay-" + std::to_string(::getpid()) + ".png");
        DebugUi::SetVisible(overlay);
        EXPECT_EQ(RunWindow(Offscreen({200, 300}, 2, file.string())), 0);
        Texture2D picture;
        EXPECT_TRUE(TextureFiles::ReadPng(file, picture));
        fs::remove(file);
        return picture.pixels;
    };
    // The run without the overlay is the reference; the second run has to differ from it in at
    // least one byte.
    const std::vector<std::uint8_t> game = screenshot(false);
    EXPECT_NE(screenshot(true), game);
    DebugUi::SetEnabled(false);
}

// The debug panel's cheats are a developer's: F1 opens it only in a run started with --debug.
TEST(WindowTest, F1TogglesTheOverlayOnlyWhenTheDebugUiIsEnabled) {
    Engine engine;
    KeepDriverLoaded();
    std::string error;
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    // Queues a press and a release and then runs two frames that take them from the queue. SDL
    // copies a pushed event, so the same struct serves twice, and the release leaves the key up
    // for the next press.
    auto pressF1 = [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F1;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        EXPECT_EQ(RunWindow(Offscreen({64, 64}, 2)), 0);
    };
    pressF1();
    EXPECT_FALSE(DebugUi::visible()) << "a player's run";
    DebugUi::SetEnabled(true);
    pressF1();
    EXPECT_TRUE(DebugUi::visible());
    // The second press with the debug UI enabled closes the overlay again, so the key toggles and
    // does not just open.
    pressF1();
    EXPECT_FALSE(DebugUi::visible());
    DebugUi::SetEnabled(false);
}

// Esc belongs to the game (pause, back, the quit question); the window runs on.
TEST(WindowTest, EscDoesNotEndTheRun) {
    Engine engine;
    KeepDriverLoaded();
    std::string error;
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    struct FrameCounter : Component {
        int* frames = nullptr;
        void Update() override { ++*frames; }
    };
    int frames = 0;
    GameObject::Create("Counter")->AddComponent<FrameCounter>()->frames = &frames;
    // The key goes straight into the input system instead of through the SDL queue. A run ended by
    // Esc would stop short of the five counted frames.
    engine.System<Input>().FeedKey(KeyCode::Escape, true);
    EXPECT_EQ(RunWindow(Offscreen({64, 64}, 5)), 0);
    EXPECT_EQ(frames, 5);
}

// Without a display SDL falls back to a driver that shows nothing; a player would wait for a window forever.
TEST(WindowTest, AWindowWithNoDisplayToShowItOnFailsInOneLine) {
    Engine engine;
    KeepDriverLoaded();  // the video system runs on the offscreen driver from here on, as with no display
    std::string error;
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Copied before unsetenv, which may invalidate the pointer from getenv. Afterwards `asked` is
    // used just to tell whether there was a value to put back.
    const std::string saved = asked ? asked : "";
    ::unsetenv("SDL_VIDEODRIVER");
    WindowOptions shown;
    shown.size = {64, 64};
    EXPECT_EQ(Window::Open(shown, error), nullptr);
    if (asked) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_NE(error.find("No display"), std::string::npos) << error;
    EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(WindowTest, ViewShowsAShippedPrefab) {
    Engine engine;
    KeepDriverLoaded();
    std::string error;
    if (!Window::Open(Offscreen(), error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    Resources::SetRoot(fs::path(TUMBLELEG_SOURCE_DIR) / "assets");
    fs::path file = fs::temp_directory_path() / ("view-" + std::to_string(::getpid()) + ".png");

    LogCapture log;
    // The log capture above already listens, so errors while loading the prefab count as well as
    // those during the 30 frames.
    EXPECT_EQ(RunView("Debug/RenderCheck", Offscreen({540, 960}, 30, file.string())), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Texture2D picture;
    ASSERT_TRUE(TextureFiles::ReadPng(file, picture));
    fs::remove(file);
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    GameObject* shown = FindObjectOfType<Transform>()->gameObject();
    // Guards the lookup: the first transform found has to be the viewed copy, or Find("Sphere")
    // below would search another object.
    ASSERT_EQ(shown->name(), "RenderCheck(Clone)");
    Vector3 centre = Camera::main()->WorldToScreenPoint(shown->transform()->Find("Sphere")->position());
    Color32 sphere = Pixel(picture, int(centre.x), 959 - int(centre.y)), sky = Pixel(picture, 270, 10);
    EXPECT_GT(sphere.b, sphere.r + 60) << "the blue sphere is where the camera sees it";
    EXPECT_GT(Difference(sphere, sky), 100);

    // A missing prefab gives exit code 1 and exactly one logged error that names its path.
    EXPECT_EQ(RunView("Debug/Missing", Offscreen({540, 960}, 1)), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Debug/Missing"), 1);
}

}  // namespace

namespace {
/// A child of the canvas at a place and size in reference units (1080×1920), centred.
RectTransform* Place(Canvas& canvas, const char* name, Vector2 position, Vector2 size) {
    // The default window is half the reference size each way, so a size of {400, 200} covers about
    // 200×100 window pixels.
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(canvas.transform(), false);
    RectTransform* rect = RequireRectTransform(*object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

/// The rectangle's window pixels (top left origin): min corner and max corner.
std::pair<Vector2, Vector2> PixelsOf(const RectTransform& rect) {
    std::array<Vector2, 4> corners{};
    Engine::Get().System<CanvasSystem>().GetScreenCorners(rect, corners);
    // Both corners start from the first point and grow over all four, so the order in which the
    // corners arrive does not matter.
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low, high};
}

/// The share of the rectangle's pixels that differ clearly from the sky at the window's left edge, on
/// the same row since the sky is a vertical gradient.
float CoveredShare(const Texture2D& picture, std::pair<Vector2, Vector2> area) {
    // Leaves out a border of a pixel or so, where edges blend with the sky: x from 10 to 20
    // samples columns 11 to 18. Column 2 has to stay free of canvas content, as it serves as the
    // sky for its row. An area with no pixels to sample gives 0.
    int covered = 0, total = 0;
    for (int y = int(area.first.y) + 1; y < int(area.second.y) - 1; ++y)
        for (int x = int(area.first.x) + 1; x < int(area.second.x) - 1; ++x, ++total)
            covered += Difference(Pixel(picture, x, y), Pixel(picture, 2, y)) > 60;
    return total ? float(covered) / float(total) : 0.f;
}
}  // namespace

// The share of changed pixels stands in for exact glyph shapes: a lower bound shows that something
// was drawn, an upper bound that it was not a solid block.
TEST_F(OffscreenTest, CanvasLabelsWithInlineSpritesAndARadialFillDrawOverTheScene) {
    Stage();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform* multiplier = Place(*canvas, "Multiplier", {0, 600}, {400, 200});
    auto* x5 = multiplier->gameObject()->AddComponent<Label>();
    x5->SetFontSize(120);
    x5->SetText("x5");
    RectTransform* coins = Place(*canvas, "Coins", {0, 300}, {600, 200});
    auto* amount = coins->gameObject()->AddComponent<Label>();
    amount->SetFontSize(120);
    amount->SetText("<sprite=\"Coin\" index=0>120");
    RectTransform* dial = Place(*canvas, "Dial", {0, -500}, {400, 400});
    auto* fill = dial->gameObject()->AddComponent<Image>();
    fill->SetColor(Color::black);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    // Half a turn splits a rectangle into equal areas from whichever angle it starts, so the
    // expected share is 0.5. Black differs from the sky in each row because the sky has full blue
    // throughout.
    fill->SetFillAmount(0.5f);

    Texture2D picture = Frame();
    EXPECT_GT(CoveredShare(picture, PixelsOf(*multiplier)), 0.05f) << "the label's glyphs show";
    EXPECT_LT(CoveredShare(picture, PixelsOf(*multiplier)), 0.6f) << "glyphs, not a block";
    EXPECT_GT(CoveredShare(picture, PixelsOf(*coins)), 0.05f) << "the coin and its amount show";
    EXPECT_NEAR(CoveredShare(picture, PixelsOf(*dial)), 0.5f, 0.08f) << "half the dial is filled";
}
