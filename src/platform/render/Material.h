#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Color.h"
#include "platform/core/ScriptableObject.h"

struct Texture2D;

/// The programs a material can draw with.
/// Toon: directional light and ambient in flat bands ("_Color", "_MainTex", "_EmissionColor",
/// "_Steps": number of light bands, 0 for smooth). Unlit: "_Color" × "_MainTex". Gradient: a vertical
/// screen gradient from "_BottomColor" to "_TopColor", for backgrounds. Particle: "_Color" ×
/// "_MainTex" (a soft dot without one) × the particle's colour, softened where it meets the scene
/// ("_SoftDistance", metres) while the camera has a depth texture.
enum class MaterialShader { Toon, Unlit, Gradient, Particle };
template <> struct EnumNames<MaterialShader> {
    static constexpr std::array<std::string_view, 4> names{"Toon", "Unlit", "Gradient", "Particle"};
};

/// How a material's pixels combine with what is already drawn.
enum class BlendMode { Opaque, Transparent, Additive };
template <> struct EnumNames<BlendMode> {
    static constexpr std::array<std::string_view, 3> names{"Opaque", "Transparent", "Additive"};
};

/// A named colour of a material.
struct MaterialColor {
    std::string name;
    Color value;
    void Visit(Archive& archive);
};

/// A named number of a material.
struct MaterialFloat {
    std::string name;
    float value = 0;
    void Visit(Archive& archive);
};

/// A named picture of a material: a PNG under the assets folder ("Materials/Grid.png"), or a picture
/// the program made (then `path` is empty).
struct MaterialTexture {
    std::string name;
    std::string path;
    /// Resolved from `path` on first use.
    mutable const Texture2D* texture = nullptr;
    void Visit(Archive& archive);
};

/// A shader and its named properties. Materials are shared: every renderer that uses one sees each
/// change at once, which is how a colour theme recolours the level.
/// Asset: {"type": "Material", "m_Shader": "Toon", "m_Colors": [{"name": "_Color", "value": "#FF8800"}]}.
class Material : public ScriptableObject {
public:
    MaterialShader m_Shader = MaterialShader::Toon;
    BlendMode m_Blend = BlendMode::Opaque;
    std::vector<MaterialColor> m_Colors;
    std::vector<MaterialFloat> m_Floats;
    std::vector<MaterialTexture> m_Textures;

    void Visit(Archive& archive) override;

    MaterialShader shader() const { return m_Shader; }
    void SetShader(MaterialShader shader);

    /// "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    /// Adds the property when the material has none of that name.
    void SetColor(std::string_view name, const Color& value);
    /// The shader's default when the material has no such property (white for "_Color", clear
    /// black otherwise).
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    /// Borrows the picture: it must outlive its use by this material.
    void SetTexture(std::string_view name, const Texture2D* texture);
    /// The picture, loading a file-backed one on first use; null when none (or it failed to load).
    const Texture2D* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    /// Takes every property and the blend mode of `source` (this material's own properties are dropped);
    /// the shader stays.
    void CopyPropertiesFromMaterial(const Material& source);

    /// Changes with every edit, so caches know to look again.
    std::uint64_t version() const { return m_Version; }

private:
    std::uint64_t m_Version = 0;
};
