#pragma once
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class PlayerController;
class SkinInfo;
class SkinView;

/// Every skin template under "Skins", the one the human racer wears, and the re-skin when the shop's
/// choice changes.
class SkinManager : public SingletonMB<SkinManager> {
public:
    static constexpr const char* c_SkinsFolder = "Skins";

    /// Reports the shop's skin in use; the count of owned skins comes from it.
    Ref<SkinView> m_SkinView;

    const std::vector<SkinInfo*>& SkinPrefabs() const { return m_SkinPrefabs; }
    /// The racer template of the skin in use; null when none is set (the roster takes its default).
    PlayerController* GetCurrentPlayerPrefab() const;
    void SetCurrentSkin(SkinInfo* skin);
    /// The template with that collectible id becomes the skin in use and the human racer is spawned in it
    /// (unless it wears it already); an id without a template changes nothing.
    void OnSkinSelected(int id);
    /// Owned skins; −1 until the shop is ready.
    int GetUnlockedSkinCount() const;

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    std::vector<SkinInfo*> m_SkinPrefabs;
    Ref<SkinInfo> m_CurrentSkin;
    Subscription m_SkinSelected;
};
