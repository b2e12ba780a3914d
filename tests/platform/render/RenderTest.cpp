/*
 * Checks meshes, materials, cameras, visibility, particles and trails by their numbers, without
 * opening a window. Tests build objects on a bare engine, advance it with RunFrames and read the
 * components' state; the expected counts take a frame as a sixtieth of a second. The fixture for
 * the render world also holds a Watched object, which has renderers tested for visibility as a
 * window would, while one test leaves it out to see the difference. Material files come from a
 * temporary asset root or from the shipped assets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Watched.h"

namespace fs = std::filesystem;

namespace {

// Meshes

struct PrimitiveCase {
    PrimitiveType type;
    // The expected extent of the bounding box on each axis, to within 0.0001; the box also has to
    // be centred on the origin.
    Vector3 size;
    bool convex;  // closed and convex: every face must point away from the inside
    bool flat;    // every triangle's corners share a normal
};

// Uses the enum value as an index into the name table, so it needs values that count up from zero
// in the table's order.
std::string PrimitiveName(PrimitiveType type) { return std::string(EnumNames<PrimitiveType>::names[size_t(type)]); }
// GoogleTest finds this by its argument type and prints the shape's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << PrimitiveName(c.type); }

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Checks one level of detail. The ASSERTs leave this function and not the calling test, so the
// caller goes on with its next level after a fatal failure.
void ExpectShape(const PrimitiveCase& c, const Mesh* mesh) {
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    ASSERT_EQ(mesh->subMeshes().size(), 1u);
    EXPECT_EQ(mesh->subMeshes()[0].indexCount, mesh->indices().size());
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->bounds().size()[axis], c.size[axis], 1e-4f);
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0.f, 1e-4f);
    EXPECT_EQ(mesh->flatFaces(), c.flat);

    const auto& v = mesh->vertices();
    // The mean of the vertices lies inside a convex shape and serves as the point that faces have
    // to turn away from.
    Vector3 inside(0, 0, 0);
    for (const MeshVertex& vertex : v) inside += vertex.position / float(v.size());
    for (size_t i = 0; i < mesh->indices().size(); i += 3) {
        std::uint32_t a = mesh->indices()[i], b = mesh->indices()[i + 1], cc = mesh->indices()[i + 2];
        // Checked before the vertices are read through these indices, so a bad index ends the
        // check and does not read past the array.
        ASSERT_LT(std::max({a, b, cc}), v.size());
        // The cross product points to the side from which the winding says the triangle is seen,
        // and its length is twice the area. Triangles squeezed to nothing have no direction and
        // are passed over.
        Vector3 face = glm::cross(v[b].position - v[a].position, v[cc].position - v[a].position);
        if (glm::length(face) < 1e-7f) continue;  // the poles of round shapes
        Vector3 centroid = (v[a].position + v[b].position + v[cc].position) / 3.f;
        // The winding has to agree with the normals used for lighting; a triangle with one of the
        // two reversed gives a negative product.
        EXPECT_GT(glm::dot(face, v[a].normal + v[b].normal + v[cc].normal), 0.f) << "triangle " << i / 3;
        if (c.convex) {
            // On the top of a cube the face points up and the centroid lies half a metre above the
            // middle, which gives a positive product. Open shapes such as the plane have no inside
            // and skip this.
            EXPECT_GT(glm::dot(face, centroid - inside), 0.f) << "triangle " << i / 3 << " faces inwards";
        }
    }
    for (const MeshVertex& vertex : v) EXPECT_NEAR(glm::length(vertex.normal), 1.f, 1e-4f);
}

TEST_P(PrimitiveTest, HasItsSizeAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    std::shared_ptr<const Mesh> mesh = Mesh::Primitive(c.type);
    // Compares pointers: asking twice has to return the same mesh, not an equal one.
    EXPECT_EQ(mesh, Mesh::Primitive(c.type)) << "one shared mesh per shape";
    // Every version drawn small on the screen is the same shape.
    for (float pixelsAcross : {1e6f, 20.f, 5.f}) {
        SCOPED_TRACE(pixelsAcross);
        // The three sizes reach the full, the middle and the coarsest level of a round shape; a
        // shape without levels returns itself each time.
        ExpectShape(c, &mesh->DetailFor(pixelsAcross));
    }
}

// Capsule and cylinder are two metres high, the plane is ten by ten with no thickness. The prefix
// makes the suite name Shapes/PrimitiveTest, apart from the plain PrimitiveTest tests further
// down.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}, true, true},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, true, false},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, true, false},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, true, false},
                                           PrimitiveCase{PrimitiveType::Wedge, {1, 1, 1}, true, true},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}, false, true},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}, false, true}),
                         [](const auto& info) { return PrimitiveName(info.param.type); });

// Pins down where the levels change: full detail at 30 pixels and above, the middle level from 28
// down to 14, the coarsest from 12 to 0. The switches may lie anywhere between 28 and 30 and
// between 12 and 14.
TEST(PrimitiveTest, RoundShapesDrawnSmallHaveFewerTriangles) {
    auto triangles = [](PrimitiveType type, float pixelsAcross) {
        return Mesh::Primitive(type)->DetailFor(pixelsAcross).indices().size() / 3;
    };
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        SCOPED_TRACE(PrimitiveName(type));
        EXPECT_EQ(&Mesh::Primitive(type)->DetailFor(1e6f), Mesh::Primitive(type).get()) << "full detail up close";
        EXPECT_EQ(triangles(type, 30.f), triangles(type, 1e6f));
        EXPECT_LT(triangles(type, 28.f), triangles(type, 30.f));
        EXPECT_EQ(triangles(type, 14.f), triangles(type, 28.f));
        EXPECT_LT(triangles(type, 12.f), triangles(type, 14.f));
        EXPECT_EQ(triangles(type, 0.f), triangles(type, 12.f)) << "no coarser than the last level";
    }
    // Shapes with flat faces have nothing to simplify, so even a size of 0 returns the full mesh
    // itself.
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Wedge, PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_EQ(&Mesh::Primitive(type)->DetailFor(0.f), Mesh::Primitive(type).get()) << PrimitiveName(type);
}

TEST(PrimitiveTest, FlatShapesFaceTheirDocumentedWay) {
    // One vertex speaks for the whole shape, as plane and quad each lie in a single plane.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->vertices()[0].normal, Vector3(0, 1, 0));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->vertices()[0].normal, Vector3(0, 0, -1));
}

// Materials

class MaterialAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the folder apart from that of another test process, which matters
        // because TearDown deletes the whole tree.
        m_Root = fs::temp_directory_path() / ("material-test-" + std::to_string(::getpid()));
        fs::create_directories(m_Root / "Materials");
        Resources::SetRoot(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_Root / "Materials" / (name + ".asset.json")) << text;
    }
    fs::path m_Root;
};

TEST_F(MaterialAssetTest, LoadsShaderAndNamedProperties) {
    // The two colours use the two accepted notations, a hex string and an array of four numbers.
    Write("Sky", R"({"type": "Material", "m_Shader": "Gradient",
        "m_Colors": [{"name": "_TopColor", "value": "#336699"}, {"name": "_BottomColor", "value": [1, 0.5, 0, 1]}],
        "m_Floats": [{"name": "_Steps", "value": 2}]})");
    auto* sky = Resources::Load<Material>("Materials/Sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shader(), MaterialShader::Gradient);
    // Compared in bytes because #336699 is 51, 102, 153 and the string gives no alpha, which
    // becomes 255. The array's values convert exactly and are compared as floats.
    EXPECT_EQ(Color32(sky->GetColor("_TopColor")), (Color32{0x33, 0x66, 0x99, 255}));
    EXPECT_EQ(sky->GetColor("_BottomColor"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(sky->GetFloat("_Steps"), 2.f);
    EXPECT_TRUE(sky->HasProperty("_Steps"));
    // A property that is not set is reported as absent, yet its getter still returns a default:
    // white for the main colour, clear for emission.
    EXPECT_FALSE(sky->HasProperty("_Color"));
    EXPECT_EQ(sky->GetColor("_Color"), Color::white) << "the main colour defaults to white";
    EXPECT_EQ(sky->GetColor("_EmissionColor"), Color::clear);
}

TEST_F(MaterialAssetTest, UnknownShaderIsALoadErrorNamingTheField) {
    Write("Broken", R"({"type": "Material", "m_Shader": "Glass"})");
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
    // Has to hold before entries()[0] is read; with no error logged there would be no first entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("m_Shader"), std::string::npos) << log.entries()[0].message;
    EXPECT_NE(log.entries()[0].message.find("Glass"), std::string::npos) << log.entries()[0].message;
}

TEST(MaterialTest, ShippedRenderCheckLoadsWithItsMaterials) {
    Resources::SetRoot(fs::path(TUMBLELEG_SOURCE_DIR) / "assets");
    LogCapture log;
    auto* prefab = Resources::Load<GameObject>("Debug/RenderCheck");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* sphere = prefab->transform()->Find("Sphere")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(sphere->m_Mesh, PrimitiveType::Sphere);
    ASSERT_NE(sphere->sharedMaterial(), nullptr);
    // Loading the path again has to return the very material the prefab points to, so a change to
    // it would reach the prefab's renderer.
    EXPECT_EQ(sphere->sharedMaterial(), Resources::Load<Material>("Materials/Debug/Blue"));
    auto* sparks = prefab->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>();
    EXPECT_EQ(sparks->sharedMaterial()->m_Blend, BlendMode::Additive);
    EXPECT_EQ(sparks->emission().bursts.size(), 1u);
}

// Gives the two materials different shaders, blend modes and properties, so each later check tells
// whether a value came from `theme` or stayed from `base`.
TEST(MaterialTest, CopyTakesEveryPropertyAndKeepsTheShader) {
    Material base, theme;
    base.SetShader(MaterialShader::Toon);
    base.SetColor("_Color", Color::red);
    base.SetFloat("_Old", 1.f);
    theme.SetShader(MaterialShader::Unlit);
    theme.m_Blend = BlendMode::Transparent;
    theme.SetColor("_Color", Color::blue);
    theme.SetColor("_EmissionColor", Color::green);

    std::uint64_t before = base.version();
    base.CopyPropertiesFromMaterial(theme);
    // The version has to move with the copy, as it is how a change to the material can be noticed.
    EXPECT_NE(base.version(), before);
    EXPECT_EQ(base.shader(), MaterialShader::Toon);
    EXPECT_EQ(base.m_Blend, BlendMode::Transparent);
    EXPECT_EQ(base.color(), Color::blue);
    EXPECT_EQ(base.GetColor("_EmissionColor"), Color::green);
    // The copy replaces the whole set of properties and does not merge, so a property that `theme`
    // lacks is gone from `base`.
    EXPECT_FALSE(base.HasProperty("_Old"));

    theme.SetColor("_Color", Color::yellow);
    EXPECT_EQ(base.color(), Color::blue) << "a copy, not a link";
}

class RenderWorldTest : public ::testing::Test {
protected:
    // Without a material the renderer keeps whatever it starts with.
    GameObject* Box(const Vector3& position, Material* material = nullptr) {
        GameObject* object = GameObject::Create("Box");
        object->transform()->SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        if (material) renderer->SetSharedMaterial(material);
        return object;
    }
    /// A camera at the origin looking along +Z.
    Camera* MakeCamera() {
        GameObject* object = GameObject::Create("Camera");
        return object->AddComponent<Camera>();
    }
    Engine m_Engine;
    // Declared after the engine it refers to, and therefore destroyed before it.
    Watched m_Watched{m_Engine};  // every renderer's visibility, as under a window
};

TEST_F(RenderWorldTest, SharedMaterialChangeReachesEveryRenderer) {
    Material floor;
    GameObject* a = Box({0, 0, 0}, &floor);
    GameObject* b = Box({2, 0, 0}, &floor);
    floor.SetColor(Color::green);
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::green);
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::green);

    // The first call to material() gives this renderer a copy of its own and later calls return
    // the same copy. The other renderer keeps pointing at `floor`, so painting the copy red leaves
    // it green.
    Material* own = a->GetComponent<MeshRenderer>()->material();
    own->SetColor(Color::red);
    EXPECT_EQ(floor.color(), Color::green) << "material() is the renderer's own copy";
    EXPECT_EQ(own, a->GetComponent<MeshRenderer>()->material()) << "made once";
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial(), &floor);
}

TEST_F(RenderWorldTest, CopiesKeepShapeMaterialsAndEffectSettings) {
    Material paint;
    GameObject* original = Box({0, 0, 0}, &paint);
    // Setting the field is enough: mesh() on the copy is expected to return the shared capsule
    // that belongs to this value.
    original->GetComponent<MeshRenderer>()->m_Mesh = PrimitiveType::Capsule;
    auto* effect = original->AddComponent<ParticleSystem>();
    effect->main().simulationSpace = ParticleSystemSimulationSpace::World;
    effect->shape().shapeType = ParticleSystemShapeType::Sphere;
    // Each setting differs from what a new effect would plausibly carry, so a copy that lost its
    // values shows up in the checks below.
    effect->emission().bursts = {{0.5f, 7, 2, 0.1f}};

    GameObject* copy = Instantiate(original);
    auto* renderer = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->m_Mesh, PrimitiveType::Capsule);
    EXPECT_EQ(&renderer->mesh(), Mesh::Primitive(PrimitiveType::Capsule).get());
    EXPECT_EQ(renderer->sharedMaterial(), &paint) << "materials stay shared";
    auto* copied = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(copied->main().simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(copied->shape().shapeType, ParticleSystemShapeType::Sphere);
    ASSERT_EQ(copied->emission().bursts.size(), 1u);
    EXPECT_EQ(copied->emission().bursts[0].count, 7);
}

TEST_F(RenderWorldTest, BoundsFollowTheTransform) {
    GameObject* box = Box({0, 0, 0});
    auto* renderer = box->GetComponent<MeshRenderer>();
    EXPECT_NEAR(renderer->bounds().extents.x, 0.5f, 1e-5f);
    // Extents are half sizes, so a unit cube stretched to 4 along x has 2 there. Turning it by 90°
    // about y swaps x and z in the world-aligned box: 0.5 along x and 2 along z.
    box->transform()->SetLocalScale({4, 1, 1});
    box->transform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(renderer->bounds().extents.x, 2.f, 1e-5f);
    EXPECT_NEAR(renderer->bounds().center.x, 10.f, 1e-5f);
    box->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(renderer->bounds().extents.z, 2.f, 1e-4f);
    EXPECT_NEAR(renderer->bounds().extents.x, 0.5f, 1e-4f);
}

TEST_F(RenderWorldTest, CameraMapsAheadToTheScreenCentreAndBack) {
    Camera* camera = MakeCamera();
    camera->transform()->SetPosition({1, 2, 3});
    camera->transform()->SetEulerAngles({0, 90, 0});  // looking along +X
    // The point lies ten metres straight ahead, so it lands in the middle of the 540×960 screen
    // and its z is the distance of 10.
    Vector3 ahead = camera->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, 270.f, 1e-3f);
    EXPECT_NEAR(ahead.y, 480.f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
    Vector3 aboveRight = camera->WorldToScreenPoint({11, 3, 2});
    EXPECT_GT(aboveRight.x, 270.f) << "-Z is on the right when looking along +X";
    EXPECT_GT(aboveRight.y, 480.f) << "screen y grows upwards";
    // The way back needs the z from the first conversion, as x and y alone describe a line and not
    // a point.
    Vector3 back = camera->ScreenToWorldPoint(aboveRight);
    EXPECT_NEAR(glm::length(back - Vector3(11, 3, 2)), 0.f, 1e-3f);
    // A point behind the camera still gives x and y; the negative z is what tells it apart.
    EXPECT_LT(camera->WorldToScreenPoint({-9, 2, 3}).z, 0.f) << "behind";
    EXPECT_EQ(Camera::main(), camera);
}

/// Counts the visibility callbacks its object receives.
class VisibilityProbe : public Component {
public:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0;
    int invisible = 0;
};

// Walks one box through the changes and checks the totals after each: a callback comes on a change
// of state, and frames without a change add nothing.
TEST_F(RenderWorldTest, VisibilityCallbacksFollowTheCameraHeadless) {
    Camera* camera = MakeCamera();
    GameObject* box = Box({0, 0, 10});
    auto* probe = box->AddComponent<VisibilityProbe>();
    auto* renderer = box->GetComponent<MeshRenderer>();

    m_Engine.RunFrames(1);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(probe->visible, 1);
    m_Engine.RunFrames(3);
    EXPECT_EQ(probe->visible, 1) << "raised once, on the change";

    box->transform()->SetPosition({0, 0, -10});  // behind the camera
    m_Engine.RunFrames(1);
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(probe->invisible, 1);

    // Moves from one unseen place to another, so the count of 1 has to stay as it is.
    box->transform()->SetPosition({0, 0, 2000});  // beyond the far plane
    m_Engine.RunFrames(1);
    EXPECT_EQ(probe->visible, 1);

    box->transform()->SetPosition({0, 0, 10});
    m_Engine.RunFrames(1);
    EXPECT_EQ(probe->visible, 2);
    // Switching off is reported at once, with no frame in between. Switching on again is not: the
    // renderer is tested in the next frame, which is why one is run before the count of 3.
    renderer->SetEnabled(false);
    EXPECT_EQ(probe->invisible, 2) << "a renderer switched off while seen is unseen at once";
    renderer->SetEnabled(true);
    m_Engine.RunFrames(1);
    EXPECT_EQ(probe->visible, 3);

    camera->SetEnabled(false);
    m_Engine.RunFrames(1);
    EXPECT_EQ(probe->invisible, 3) << "no camera sees anything";
}

TEST_F(RenderWorldTest, CullingMaskHidesLayersFromVisibility) {
    Camera* camera = MakeCamera();
    // Clears bit 5 and leaves the other layers on. Both boxes stand at the same place, so a
    // difference in visibility can come from the layer alone.
    camera->m_CullingMask = ~(1 << 5);
    GameObject* hidden = Box({0, 0, 10});
    hidden->SetLayer(5);
    GameObject* seen = Box({0, 0, 10});
    m_Engine.RunFrames(1);
    EXPECT_FALSE(hidden->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_TRUE(seen->GetComponent<MeshRenderer>()->isVisible());
}

// With no picture drawn, only renderers whose objects listen for visibility are tested, and their callbacks
// come exactly as under a window.
TEST(UnwatchedRenderWorldTest, TellsListenersAsAWindowWouldAndSkipsTheRest) {
    struct Counter : Component {
        int visible = 0;
        void OnBecameVisible() override { ++visible; }
    };
    // No Watched object is made here at first, so a renderer is tested only if its object has a
    // listener.
    Engine engine;
    engine.RegisterScene(0, "Test", [] {});
    engine.LoadSceneNow(0);
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto box = [](const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, 10});
        return object->AddComponent<MeshRenderer>();
    };
    MeshRenderer* listened = box("listened");
    Counter* counter = listened->gameObject()->AddComponent<Counter>();
    MeshRenderer* quiet = box("quiet");
    engine.RunFrames(1);
    EXPECT_EQ(counter->visible, 1);
    EXPECT_TRUE(listened->isVisible());
    EXPECT_FALSE(quiet->isVisible()) << "nobody listens and nobody looks";
    {
        // While this object lives, all renderers are tested, and the quiet one turns visible. The
        // listened one was visible already, so its count stays at 1.
        Watched window(engine);
        engine.RunFrames(1);
        EXPECT_TRUE(quiet->isVisible());
    }
    EXPECT_EQ(counter->visible, 1);

    // A listener that arrives on a renderer already in the world is heard from its next frame on.
    Counter* late = quiet->gameObject()->AddComponent<Counter>();
    // The quiet renderer is still marked visible from the watched frame, so it goes behind the
    // camera first. Coming back is then a change, which the late listener has to count once.
    quiet->transform()->SetPosition({0, 0, -10});
    engine.RunFrames(1);
    EXPECT_FALSE(quiet->isVisible());
    quiet->transform()->SetPosition({0, 0, 10});
    engine.RunFrames(1);
    EXPECT_EQ(late->visible, 1);
}

TEST_F(RenderWorldTest, DestroyingAVisibleRendererTellsItsObject) {
    MakeCamera();
    GameObject* box = Box({0, 0, 10});
    struct Counter : Component {
        int* invisible = nullptr;
        void OnBecameInvisible() override { ++*invisible; }
    };
    // The count lives outside the component because the component goes with its object, and the
    // last callback comes on the way out.
    int invisible = 0;
    box->AddComponent<Counter>()->invisible = &invisible;
    m_Engine.RunFrames(1);
    Object::Destroy(box);
    m_Engine.RunFrames(1);
    EXPECT_EQ(invisible, 1);
    EXPECT_TRUE(m_Engine.System<RenderWorld>().renderers().empty());
}

// Particles

class ParticleTest : public RenderWorldTest {
protected:
    // Equal ends of the lifetime range leave no chance in it. The system already plays once it is
    // added, so these settings reach a running effect; tests that depend on exact times stop it,
    // clear it and play it again. Ten seconds outlast most runs here, so the count equals what was
    // emitted.
    ParticleSystem* System(float rate, float lifetime = 10.f) {
        GameObject* object = GameObject::Create("Effect");
        auto* system = object->AddComponent<ParticleSystem>();
        system->main().startLifetime = {lifetime, lifetime};
        system->emission().rateOverTime = rate;
        return system;
    }
};

// Sixty frames are one second at 30 a second, so 30 particles. Another half second at 120 adds 60
// and makes 90. The margins allow for a particle that falls on the edge of a frame.
TEST_F(ParticleTest, RateOverTimeEmitsThatManyPerSecond) {
    ParticleSystem* system = System(30.f);
    EXPECT_TRUE(system->isPlaying()) << "plays on awake";
    m_Engine.RunFrames(60);
    EXPECT_NEAR(system->particleCount(), 30, 1);
    system->emission().rateOverTime = 120.f;
    m_Engine.RunFrames(30);
    EXPECT_NEAR(system->particleCount(), 90, 2) << "the rate can change while playing";
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesAndRepeatEachLoop) {
    ParticleSystem* system = System(0.f);
    // Stopping with a clear and playing again starts the clock at zero with the new duration, so
    // the burst at 0 s is not missed.
    system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    system->main().duration = 1.f;
    // The fields are time, count, cycles and interval: 20 at the start, then 5 at 0.5 s and 5 more
    // at 0.75 s. The counts grow 20, 25, 30, and at frame 61 the next loop fires its first 20 for
    // 50.
    system->emission().bursts = {{0.f, 20, 1, 0.f}, {0.5f, 5, 2, 0.25f}};
    system->Play(false);
    m_Engine.RunFrames(1);
    EXPECT_EQ(system->particleCount(), 20);
    m_Engine.RunFrames(30);  // just past 0.5 s
    EXPECT_EQ(system->particleCount(), 25);
    m_Engine.RunFrames(16);  // just past 0.75 s
    EXPECT_EQ(system->particleCount(), 30);
    m_Engine.RunFrames(14);  // just into the second cycle
    EXPECT_EQ(system->particleCount(), 50);
}

TEST_F(ParticleTest, StopEmittingLetsParticlesDieAndClearRemovesThem) {
    ParticleSystem* system = System(60.f, 0.5f);
    m_Engine.RunFrames(20);
    // A third of a second at 60 a second gives about 20, and none of them has reached its half
    // second yet.
    int alive = system->particleCount();
    ASSERT_GT(alive, 10);

    system->Stop();
    // After Stop the system no longer counts as playing, but IsAlive stays true until the last
    // particle is gone.
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->IsAlive());
    m_Engine.RunFrames(1);
    EXPECT_LE(system->particleCount(), alive) << "no new particles";
    // With the frame above this makes 32 frames, more than the 30 a particle lives, so even the
    // newest is dead.
    m_Engine.RunFrames(31);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    m_Engine.RunFrames(20);
    ASSERT_GT(system->particleCount(), 0);
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, PlayAndStopReachChildrenOnlyWhenAsked) {
    ParticleSystem* parent = System(60.f);
    ParticleSystem* child = System(60.f);
    child->transform()->SetParent(parent->transform());
    // The first argument decides whether children are reached. Both systems were already playing,
    // so they are brought to rest together before Play is tried each way.
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());

    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
    parent->Play(true);
    EXPECT_TRUE(child->isPlaying());
    m_Engine.RunFrames(10);
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_GT(child->particleCount(), 0);
}

// Emission lasts 0.5 s and a particle 0.25 s. At frame 30 the last 15 frames' particles are alive,
// one frame later emission is over, and 20 frames more outlast the rest. Unlike after Stop,
// isPlaying stays true until the last one dies.
TEST_F(ParticleTest, OneShotEndsAfterItsDurationAndParticleLives) {
    ParticleSystem* system = System(60.f, 0.25f);
    system->main().loop = false;
    system->main().duration = 0.5f;
    system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    system->Play(false);
    m_Engine.RunFrames(30);
    EXPECT_NEAR(system->particleCount(), 15, 1) << "only the live quarter second of emission remains";
    m_Engine.RunFrames(1);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying());
    m_Engine.RunFrames(20);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndGravityPulls) {
    ParticleSystem* system = System(0.f);
    system->main().simulationSpace = ParticleSystemSimulationSpace::World;
    system->main().startSpeed = {0.f, 0.f};
    system->main().gravityModifier = 1.f;
    system->shape().radius = 0.f;
    system->Emit(1);
    // Moved after the particle was emitted: in world space it stays at x = 0, in local space it
    // would be carried to 100.
    system->transform()->SetPosition({100, 0, 0});
    m_Engine.RunFrames(60);
    ASSERT_EQ(system->particleCount(), 1);
    const Particle& particle = system->particles()[0];
    EXPECT_NEAR(particle.position.x, 0.f, 1e-4f);
    // After one second of free fall the drop is half of 9.81, about 4.9 m. The margin covers the
    // error of moving in steps of a sixtieth.
    EXPECT_NEAR(particle.position.y, -9.81f * 0.5f, 0.2f);
    EXPECT_EQ(system->main().maxParticles, 1000);
    system->main().maxParticles = 3;
    // One particle is alive, so two of the ten fit under the limit of 3 and the others are not
    // made.
    system->Emit(10);
    EXPECT_EQ(system->particleCount(), 3);
}

// Both changes show without a frame in between, so an effect taken out of the scene leaves no
// particles behind for its return.
TEST_F(ParticleTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* system = System(60.f);
    m_Engine.RunFrames(10);
    system->gameObject()->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    system->gameObject()->SetActive(true);
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(RenderWorldTest, TrailDropsPointsAndForgetsOldOnes) {
    GameObject* object = GameObject::Create("Racer");
    auto* trail = object->AddComponent<TrailRenderer>();
    trail->m_Time = 0.5f;
    trail->m_MinVertexDistance = 0.5f;
    // Thirty steps of 0.1 m make 3 m and so about six points. They take half a second, the trail's
    // lifetime, so the points have not yet faded.
    for (int i = 0; i < 30; ++i) {
        object->transform()->Translate({0, 0, 0.1f});
        m_Engine.RunFrames(1);
    }
    EXPECT_NEAR(trail->positionCount(), 6, 1) << "a point every half metre";
    trail->SetEmitting(false);
    int before = trail->positionCount();
    // These steps are well above the minimum distance and would each drop a point if the trail
    // were still emitting.
    for (int i = 0; i < 10; ++i) {
        object->transform()->Translate({0, 0, 1.f});
        m_Engine.RunFrames(1);
    }
    EXPECT_LT(trail->positionCount(), before) << "old points fade and no new ones come";
    // Forty frames after emission ended, the newest point too is older than the 30 frames it may
    // last.
    m_Engine.RunFrames(30);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->SetEmitting(true);
    m_Engine.RunFrames(1);
    // A trail switched on again drops its first point at once, without having moved the minimum
    // distance.
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(RenderWorldTest, EffectsBuildCameraFacingQuads) {
    GameObject* object = GameObject::Create("Racer");
    auto* trail = object->AddComponent<TrailRenderer>();
    trail->m_MinVertexDistance = 0.5f;
    trail->m_StartWidth = trail->m_EndWidth = 2.f;
    for (int i = 0; i < 3; ++i) {
        object->transform()->Translate({0, 0, 1.f});
        m_Engine.RunFrames(1);
    }
    EffectQuads quads;
    trail->BuildQuads({0, 10, 0}, Time::time(), quads);  // seen from above: the width lies along X
    // A quad joins two neighbouring points, so n points give n - 1 quads of four vertices and six
    // indices.
    ASSERT_EQ(quads.vertices.size(), 4u * size_t(trail->positionCount() - 1));
    EXPECT_EQ(quads.indices.size(), 6u * size_t(trail->positionCount() - 1));
    // Vertices 0 and 1 are the two sides of the trail at one point: two metres apart in x and
    // level in z, as the trail runs along z.
    EXPECT_NEAR(std::abs(quads.vertices[0].position.x - quads.vertices[1].position.x), 2.f, 1e-4f);
    EXPECT_NEAR(quads.vertices[0].position.z, quads.vertices[1].position.z, 1e-4f);

    auto* system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    system->main().startSize = {0.5f, 0.5f};
    system->Emit(2);
    // Without this the particles' quads would be added behind the trail's, and both the count of 8
    // and the corners read below would be wrong.
    quads.Clear();
    // The two directions are the camera's right and up, and the quads are spread along them.
    // Vertices 0 and 2 are opposite corners, so a size of 0.5 gives a diagonal of (0.5, 0.5, 0).
    system->BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.vertices.size(), 8u);
    const Vector3 diagonal = quads.vertices[2].position - quads.vertices[0].position;
    EXPECT_NEAR(diagonal.x, 0.5f, 1e-4f);
    EXPECT_NEAR(diagonal.y, 0.5f, 1e-4f);
    EXPECT_NEAR(diagonal.z, 0.f, 1e-4f) << "flat towards a camera looking along Z";
}

}  // namespace
