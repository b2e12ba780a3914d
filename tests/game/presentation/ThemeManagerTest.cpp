/*
 * Checks that loading a theme rewrites the shared base materials in place, so that renderers
 * holding them change look without being given new ones. The fixture makes a base theme in memory
 * and hands it to a ThemeManager. The loading tests then pass a second theme to LoadData and read
 * the outcome from the base materials, the announcement event and the global skybox. Other tests
 * cover forced colours and the particle burst tied to a zoning event, and a last one loads the
 * shipped theme assets and checks that the parts each theme switches on are present.
 */
#include "game/presentation/ThemeManager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

#include "game/presentation/ZoningManager.h"
#include "game/presentation/ZoningRevealFX.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {
/// The six roles a theme colours, in the order the theme manager copies them.
constexpr std::array c_Roles{&WorldThemeData::m_FloorTexture,       &WorldThemeData::m_Background,
                             &WorldThemeData::m_FloorTextureShader, &WorldThemeData::m_MainFloor,
                             &WorldThemeData::m_SideFloor,          &WorldThemeData::m_StripsFloor};

/// A theme whose six materials are made here; `tint` tells the themes apart.
struct OwnedTheme {
    // The theme's fields only receive raw pointers. The vector below owns the materials, so an
    // OwnedTheme has to stay alive while its data is in use.
    std::unique_ptr<WorldThemeData> data = std::make_unique<WorldThemeData>();
    std::vector<std::unique_ptr<Material>> materials;

    // Fills `materials` in the order of c_Roles, so materials[i] belongs to role i; materials[3],
    // for example, is the main floor. The emission colour is half the tint, which lets a test tell
    // a value read from emission from one read from the main colour.
    OwnedTheme(MaterialShader shader, const Color& tint) {
        for (auto role : c_Roles) {
            auto material = std::make_unique<Material>();
            material->SetShader(shader);
            material->SetColor(tint);
            material->SetColor("_EmissionColor", tint * 0.5f);
            material->SetColor("_TopColor", tint);
            (*data).*role = material.get();
            // The pointer is taken before this move empties `material`. The Material itself stays
            // where it is when the vector grows, so the theme's field remains valid.
            materials.push_back(std::move(material));
        }
    }
};

class ThemeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
        m_Themes = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
        // This comes after AddComponent, so code that runs while the component is being added does
        // not yet see the fixture's base data.
        m_Themes->m_BaseData = m_Base.data.get();
    }
    // The skybox is global state, and a load leaves it pointing at the background material that
    // m_Base owns. It is cleared here because m_Base is destroyed with the fixture, right after
    // TearDown.
    void TearDown() override { RenderSettings::SetSkybox(nullptr); }

    /// A level piece drawn with the base material of that role.
    MeshRenderer* Piece(Ref<Material> WorldThemeData::*role) {
        auto* renderer = GameObject::Create("Piece")->AddComponent<MeshRenderer>();
        // The renderer must point at the very material m_Base owns. With a copy of its own it
        // would not show a change made to the base material.
        renderer->SetSharedMaterial((*m_Base.data).*role);
        return renderer;
    }

    Engine m_Engine;
    // Unlit and gray differ from the Toon themes in both shader and colour, so a load that took
    // effect and one that did not can be told apart.
    OwnedTheme m_Base{MaterialShader::Unlit, Color::gray};
    ThemeManager* m_Themes = nullptr;
};

TEST_F(ThemeManagerTest, ATheme_OverwritesTheSharedMaterialsEveryRendererUses) {
    std::vector<MeshRenderer*> pieces;
    for (auto role : c_Roles) pieces.push_back(Piece(role));
    MeshRenderer* second = Piece(&WorldThemeData::m_MainFloor);
    OwnedTheme theme(MaterialShader::Toon, Color::red);
    std::vector<WorldThemeData*> announced;
    Subscription token =
        m_Themes->OnThemeDataLoaded.Subscribe([&](WorldThemeData* loaded) { announced.push_back(loaded); });

    m_Themes->LoadData(theme.data.get());

    for (size_t i = 0; i < c_Roles.size(); ++i) {
        // `pieces` and both `materials` vectors were filled in c_Roles order, so index i means the
        // same role in all of them.
        const Material* shared = pieces[i]->sharedMaterial();
        EXPECT_EQ(shared, m_Base.materials[i].get()) << "renderers keep their material, which changed";
        EXPECT_EQ(shared->shader(), MaterialShader::Toon) << "role " << i << " takes the template's shader";
        EXPECT_EQ(shared->color(), Color::red) << "role " << i;
        EXPECT_NE(shared, theme.materials[i].get());
    }
    EXPECT_EQ(second->sharedMaterial()->color(), Color::red) << "every sharer changes at once";
    EXPECT_EQ(announced, std::vector<WorldThemeData*>{theme.data.get()});
    EXPECT_EQ(m_Themes->CurrentData(), theme.data.get());
    // The skybox is the base background, rewritten like the other materials, and not the theme's
    // own background.
    EXPECT_EQ(RenderSettings::skybox(), m_Base.data->m_Background.get());
    // The debug colours are read back from the base materials after the theme is in.
    EXPECT_EQ(m_Themes->m_ForcedValues.m_BackgroundColor, Color::red);
    // Half red shows that the floor colour comes from the emission colour; the main colour would
    // have given full red.
    EXPECT_EQ(m_Themes->m_ForcedValues.m_FloorColor, Color::red * 0.5f);

    // A later theme replaces the earlier one's properties instead of mixing with them.
    OwnedTheme next(MaterialShader::Toon, Color::blue);
    // Index 3 is the main floor, the role `second` is drawn with. The property is set on the
    // earlier theme only, so finding it after `next` is loaded would mean that the copy had merged
    // properties instead of replacing them.
    theme.materials[3]->SetFloat("_Steps", 3);
    m_Themes->LoadData(theme.data.get());
    m_Themes->LoadData(next.data.get());
    EXPECT_EQ(second->sharedMaterial()->color(), Color::blue);
    EXPECT_FALSE(second->sharedMaterial()->HasProperty("_Steps"));
}

TEST_F(ThemeManagerTest, AFrozenManager_AppliesNothingAndAnnouncesNothing) {
    MeshRenderer* floor = Piece(&WorldThemeData::m_MainFloor);
    OwnedTheme theme(MaterialShader::Toon, Color::red);
    int announced = 0;
    Subscription token = m_Themes->OnThemeDataLoaded.Subscribe([&](WorldThemeData*) { ++announced; });
    // A frozen load is dropped as a whole: the base keeps its shader and colour, subscribers are
    // not called, and CurrentData stays null instead of naming a theme that is not on screen.
    m_Themes->m_FreezeMaterialLoading = true;

    m_Themes->LoadData(theme.data.get());

    EXPECT_EQ(floor->sharedMaterial()->color(), Color::gray);
    EXPECT_EQ(floor->sharedMaterial()->shader(), MaterialShader::Unlit);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(m_Themes->CurrentData(), nullptr);
}

TEST_F(ThemeManagerTest, ForcedColours_PaintTheFloorsAndADarkerBackgroundBottom) {
    Material* background = m_Base.data->m_Background;
    Material* sideFloor = m_Base.data->m_SideFloor;
    m_Themes->m_ForcedValues.m_FloorColor = Color::green;
    m_Themes->m_ForcedValues.m_BackgroundColor = Color{0.8f, 0.4f, 0.2f, 1};
    m_Themes->m_ForcedValues.m_BackgroundGradientStrenght = 0.5f;

    m_Themes->ReloadForcedColors();

    for (Material* floor :
         {m_Base.data->m_FloorTexture.get(), m_Base.data->m_MainFloor.get(), m_Base.data->m_FloorTextureShader.get()}) {
        EXPECT_EQ(floor->color(), Color::green);
        // Emission gets the full forced colour, unlike the half tint the fixture started with.
        EXPECT_EQ(floor->GetColor("_EmissionColor"), Color::green);
    }
    EXPECT_EQ(sideFloor->color(), Color::gray) << "only the three floor materials take the floor colour";
    EXPECT_EQ(background->GetColor("_TopColor"), (Color{0.8f, 0.4f, 0.2f, 1}));
    float h = 0, s = 0, v = 0;
    // The forced background (0.8, 0.4, 0.2) has value 0.8, saturation (0.8 - 0.2) / 0.8 = 0.75 and
    // hue 60 × (0.4 - 0.2) / 0.6 = 20 degrees. The strength of 0.5 scales saturation and value,
    // giving 0.375 and 0.4, and leaves the hue alone.
    Color::RGBToHSV(background->GetColor("_BottomColor"), h, s, v);
    EXPECT_NEAR(h, 20.f / 360.f, 1e-3f) << "same hue";
    EXPECT_NEAR(s, 0.75f * 0.5f, 1e-3f);
    EXPECT_NEAR(v, 0.8f * 0.5f, 1e-3f);
}

TEST_F(ThemeManagerTest, TheRevealBurstPlaysWhenTheCurrentZoningThemeHasBeenLoaded) {
    GameObject* reveal = GameObject::Create("ZoningRevealFX");
    // The object is put together while inactive, so that playOnAwake is off and m_FX is assigned
    // before activation. The burst can then only be started by the event.
    reveal->SetActive(false);
    auto* fx = reveal->AddComponent<ParticleSystem>();
    fx->main().playOnAwake = false;
    reveal->AddComponent<ZoningRevealFX>()->m_FX = fx;
    reveal->SetActive(true);
    EXPECT_FALSE(fx->isPlaying());
    ZoningManager::onCurrentZoningThemeLoaded.Invoke();
    EXPECT_TRUE(fx->isPlaying());
    Object::DestroyImmediate(reveal);
    // The event is static and outlives the destroyed object. This call has no expectation: it
    // passes if invoking the event no longer reaches the dead component.
    ZoningManager::onCurrentZoningThemeLoaded.Invoke();
}

/// The shipped themes, loaded as the zoning manager loads them.
TEST(ShippedThemes, EveryThemeCarriesItsMaterialsAndTheScenery_ItSwitchesOn) {
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    const auto colour = Resources::LoadAll<WorldThemeData>("Themes/ColorThemes");
    const auto enhanced = Resources::LoadAll<WorldThemeData>("Themes/EnhancedThemes");
    EXPECT_GE(colour.size(), 6u);
    EXPECT_GE(enhanced.size(), 4u);
    std::vector<WorldThemeData*> all(colour);
    // The colour themes stay in front, so the first colour.size() entries of `floors` are theirs.
    // The neighbour comparison below depends on that.
    all.insert(all.end(), enhanced.begin(), enhanced.end());
    std::vector<Color> floors;
    for (const WorldThemeData* theme : all) {
        SCOPED_TRACE(theme->m_ID());
        for (auto role : c_Roles) EXPECT_NE(((*theme).*role).get(), nullptr);
        EXPECT_EQ(theme->m_Background->shader(), MaterialShader::Gradient);
        // Scenery is only required when its switch is on; a theme that leaves a switch off may
        // leave the matching fields empty.
        if (theme->m_UseLanesBorders) {
            EXPECT_GT(theme->m_BorderWidth, 0);
            EXPECT_NE(theme->m_BorderMain.get(), nullptr);
            EXPECT_NE(theme->m_BorderSide.get(), nullptr);
        }
        if (theme->m_UsePylons) {
            EXPECT_GT(theme->m_PylonDistance, 0);
            EXPECT_NE(theme->m_PylonPrefab.get(), nullptr);
        }
        if (theme->m_UseFloor) {
            EXPECT_NE(theme->m_FloorPrefab.get(), nullptr);
        }
        if (theme->m_UseBackgroundElement) {
            EXPECT_NE(theme->m_BackgroundElementPrefab.get(), nullptr);
        }
        EXPECT_NE(theme->Icon(), nullptr) << "every theme has an icon, painted when no picture exists";
        floors.push_back(theme->m_MainFloor->color());
    }
    // Only adjacent colour themes are compared, so two themes further apart in the list may share
    // a floor colour.
    for (size_t i = 1; i < colour.size(); ++i) EXPECT_NE(floors[i], floors[i - 1]) << "neighbouring themes look apart";

    // The colour themes are the path most players see: each dresses the course with the whole set, its own.
    std::set<const Transform*> pylons, floorDecor, backgrounds;
    for (const WorldThemeData* theme : colour) {
        SCOPED_TRACE(theme->m_ID());
        EXPECT_TRUE(theme->m_UseLanesBorders && theme->m_UsePylons && theme->m_UseFloor &&
                    theme->m_UseBackgroundElement);
        pylons.insert(theme->m_PylonPrefab.get());
        floorDecor.insert(theme->m_FloorPrefab.get());
        backgrounds.insert(theme->m_BackgroundElementPrefab.get());
    }
    // A set drops duplicates, so equal sizes mean that no two colour themes share a prefab. Six
    // themes with one pylon used twice would give five.
    EXPECT_EQ(pylons.size(), colour.size());
    EXPECT_EQ(floorDecor.size(), colour.size());
    EXPECT_EQ(backgrounds.size(), colour.size());
}
}  // namespace
