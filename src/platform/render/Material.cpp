/*
 * Keeps a material's look as a shader, a blend setting and three lists of named colours, floats
 * and textures, and passes them through an Archive. Setters overwrite the entry with the given
 * name or append one, while getters fall back to a default when the name is absent. Changes made
 * through these methods raise m_Version, so a differing number tells that the material may have
 * changed.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/render/TextureFiles.h"

REGISTER_ASSET(Material)

void MaterialColor::Visit(Archive& archive) {
    archive.Field("name", name);
    archive.Field("value", value);
}

void MaterialFloat::Visit(Archive& archive) {
    archive.Field("name", name);
    archive.Field("value", value);
}

// The texture pointer is not archived, so a picture set directly, with no path, does not survive a
// save.
void MaterialTexture::Visit(Archive& archive) {
    archive.Field("name", name);
    archive.Field("path", path);
}

void Material::Visit(Archive& archive) {
    archive.Field("m_Shader", m_Shader);
    archive.Field("m_Blend", m_Blend);
    archive.Field("m_Colors", m_Colors);
    archive.Field("m_Floats", m_Floats);
    archive.Field("m_Textures", m_Textures);
    // Raised on every visit, whichever way the archive runs, because the fields may just have been
    // overwritten.
    ++m_Version;
}

namespace {
// Linear search; if a name occurs twice, the first entry wins.
template <class List> auto Find(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& property) { return property.name == name; });
}
}  // namespace

void Material::SetShader(MaterialShader shader) {
    m_Shader = shader;
    ++m_Version;
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (auto it = Find(m_Colors, name); it != m_Colors.end())
        it->value = value;
    else
        m_Colors.push_back({std::string(name), value});
    ++m_Version;
}

Color Material::GetColor(std::string_view name) const {
    if (auto it = Find(m_Colors, name); it != m_Colors.end()) return it->value;
    // An unset "_Color" reads as white, yet HasProperty still reports it as absent.
    return name == "_Color" ? Color::white : Color::clear;
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto it = Find(m_Floats, name); it != m_Floats.end())
        it->value = value;
    else
        m_Floats.push_back({std::string(name), value});
    ++m_Version;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = Find(m_Floats, name);
    return it != m_Floats.end() ? it->value : fallback;
}

void Material::SetTexture(std::string_view name, const Texture2D* texture) {
    // Emptying the path stops GetTexture from loading the old file again when the new texture is
    // null.
    if (auto it = Find(m_Textures, name); it != m_Textures.end())
        *it = {it->name, "", texture};
    else
        m_Textures.push_back({std::string(name), "", texture});
    ++m_Version;
}

const Texture2D* Material::GetTexture(std::string_view name) const {
    auto it = Find(m_Textures, name);
    if (it == m_Textures.end()) return nullptr;
    // File-backed pictures are resolved lazily, so a headless run never decodes them; a file that
    // failed stays null in the file cache, so it is reported once.
    if (!it->texture && !it->path.empty()) it->texture = TextureFiles::Load(it->path);
    return it->texture;
}

bool Material::HasProperty(std::string_view name) const {
    return Find(m_Colors, name) != m_Colors.end() || Find(m_Floats, name) != m_Floats.end() ||
           Find(m_Textures, name) != m_Textures.end();
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
    // Copying onto itself changes nothing, so the version stays put. Otherwise everything but
    // m_Shader is replaced, and entries found only here are lost.
    if (&source == this) return;
    m_Blend = source.m_Blend;
    m_Colors = source.m_Colors;
    m_Floats = source.m_Floats;
    m_Textures = source.m_Textures;
    ++m_Version;
}
