#include "platform/ui/Sprite.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/ProcessReset.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/IconPainter.h"

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect pixelRect)
    : m_Texture(std::move(texture)), m_Rect(pixelRect) {
    SetName(std::move(name));
}

const std::shared_ptr<Texture2D>& Sprite::texture() const {
    PaintPending(*m_Texture);
    return m_Texture;
}

Vector4 Sprite::uv() const {
    float width = m_Texture->width > 0 ? float(m_Texture->width) : 1.0f;
    float height = m_Texture->height > 0 ? float(m_Texture->height) : 1.0f;
    return {m_Rect.x / width, m_Rect.y / height, m_Rect.xMax() / width, m_Rect.yMax() / height};
}

namespace {
struct Registry {
    std::vector<std::unique_ptr<Sprite>> owned;
    std::map<std::string, Sprite*, std::less<>> byName;
    std::map<std::string, std::vector<Ref<Sprite>>, std::less<>> assets;
    bool iconsAdded = false;
};

constexpr int c_IconSize = 128;
constexpr int c_IconColumns = 4;
constexpr int c_IconRows = 2;
// Keeps neighbouring icons from bleeding into each other under bilinear sampling.
constexpr float c_IconPadding = 2;

Sprite* Add(Registry& registry, std::unique_ptr<Sprite> sprite, std::string_view asset) {
    Sprite* added = sprite.get();
    std::string assetName(asset.empty() ? std::string_view(added->name()) : asset);
    if (auto it = registry.byName.find(added->name()); it != registry.byName.end()) {
        Sprite* replaced = it->second;
        std::erase_if(registry.owned, [&](const auto& owned) { return owned.get() == replaced; });
    }
    registry.byName[added->name()] = added;
    auto& list = registry.assets[assetName];
    std::erase_if(list, [](const Ref<Sprite>& entry) { return entry.get() == nullptr; });
    list.emplace_back(added);
    registry.owned.push_back(std::move(sprite));
    return added;
}

// The icons share one atlas, one slot each, drawn in white where the image's colour should tint them.
void AddIcons(Registry& registry) {
    auto atlas = std::make_shared<Texture2D>();
    atlas->width = c_IconSize * c_IconColumns;
    atlas->height = c_IconSize * c_IconRows;
    // Registered at once, painted when first drawn.
    std::vector<std::pair<Rect, std::function<void(IconPainter&)>>> icons;

    int slot = 0;
    auto icon = [&](const char* name, std::function<void(IconPainter&)> paint) {
        Rect area{float(slot % c_IconColumns * c_IconSize) + c_IconPadding,
                  float(slot / c_IconColumns * c_IconSize) + c_IconPadding, c_IconSize - 2 * c_IconPadding,
                  c_IconSize - 2 * c_IconPadding};
        icons.emplace_back(area, std::move(paint));
        Add(registry, std::make_unique<Sprite>(name, atlas, area), {});
        ++slot;
    };
    const Vector2 middle(0.5f, 0.5f);
    icon("Coin", [=](IconPainter& p) {
        p.Disc(middle, 0.48f, Color{0.78f, 0.52f, 0.04f, 1});
        p.Disc(middle, 0.41f, Color{1.0f, 0.78f, 0.12f, 1});
        p.Ring(middle, 0.29f, 0.34f, Color{0.88f, 0.60f, 0.05f, 1});
        p.Disc(Vector2(0.36f, 0.66f), 0.07f, Color{1.0f, 0.96f, 0.65f, 0.85f});
    });
    icon("Tick", [=](IconPainter& p) {
        p.Stroke(Vector2(0.16f, 0.52f), Vector2(0.40f, 0.26f), 0.15f, Color::white);
        p.Stroke(Vector2(0.40f, 0.26f), Vector2(0.84f, 0.74f), 0.15f, Color::white);
    });
    icon("Cross", [=](IconPainter& p) {
        p.Stroke(Vector2(0.22f, 0.22f), Vector2(0.78f, 0.78f), 0.15f, Color::white);
        p.Stroke(Vector2(0.22f, 0.78f), Vector2(0.78f, 0.22f), 0.15f, Color::white);
    });
    icon("Badge", [=](IconPainter& p) { p.Disc(middle, 0.48f, Color::white); });
    // Points along +x: the start gauge reads the arrow's direction from its right axis.
    icon("Arrow", [=](IconPainter& p) {
        const Vector2 shaft[] = {{0.08f, 0.42f}, {0.60f, 0.42f}, {0.60f, 0.58f}, {0.08f, 0.58f}};
        const Vector2 head[] = {{0.52f, 0.18f}, {0.94f, 0.50f}, {0.52f, 0.82f}};
        p.Polygon(shaft, Color::white);
        p.Polygon(head, Color::white);
    });
    icon("Square", [=](IconPainter& p) { p.Fill(Color::white); });
    // A racer's face: the body takes the tint, the pupils stay dark whatever it is.
    icon("Skin", [=](IconPainter& p) {
        p.Disc(middle, 0.46f, Color::white);
        for (float x : {0.36f, 0.64f}) {
            p.Disc(Vector2(x, 0.58f), 0.11f, Color::white);
            p.Disc(Vector2(x, 0.57f), 0.055f, Color{0.08f, 0.08f, 0.1f, 1});
        }
    });
    // A padlock over what is not owned yet.
    icon("Lock", [=](IconPainter& p) {
        p.Ring(Vector2(0.5f, 0.6f), 0.13f, 0.2f, Color::white);
        const Vector2 body[] = {{0.25f, 0.12f}, {0.75f, 0.12f}, {0.75f, 0.55f}, {0.25f, 0.55f}};
        p.Polygon(body, Color::white);
    });
    atlas->painter = [icons = std::move(icons)](Texture2D& texture) {
        texture.pixels.assign(size_t(texture.width) * size_t(texture.height) * 4, 0);
        for (size_t i = 0; i < texture.pixels.size(); i += 4)
            texture.pixels[i] = texture.pixels[i + 1] = texture.pixels[i + 2] = 255;
        for (const auto& [area, paint] : icons) {
            IconPainter painter(texture, area);
            paint(painter);
        }
    };
}

// The icons are registered at the first look-up after a start, not by the reset itself (a run resets once
// before it starts), and painted only when first drawn.
Registry& Storage() {
    static Registry registry;
    return registry;
}

Registry& Instance() {
    Registry& registry = Storage();
    if (!registry.iconsAdded) {
        registry.iconsAdded = true;
        AddIcons(registry);
    }
    return registry;
}

// Sprites registered by assets go with them; the drawn icons are painted afresh.
[[maybe_unused]] const bool c_RegistryReset =
    ProcessReset::Register(ProcessReset::Layer::Platform, [] { Storage() = Registry{}; });
}  // namespace

Sprite* Sprites::Find(std::string_view name) {
    Registry& registry = Instance();
    auto it = registry.byName.find(name);
    return it != registry.byName.end() ? it->second : nullptr;
}

Sprite* Sprites::Find(std::string_view asset, int index) {
    Registry& registry = Instance();
    auto it = registry.assets.find(asset);
    if (it == registry.assets.end() || index < 0 || size_t(index) >= it->second.size()) return nullptr;
    return it->second[size_t(index)].get();
}

Sprite* Sprites::Register(std::unique_ptr<Sprite> sprite, std::string_view asset) {
    return Add(Instance(), std::move(sprite), asset);
}
