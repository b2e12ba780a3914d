/*
 * Remembers which skin the human racer should wear and supplies the matching player prefab. Awake
 * loads the skins and listens to the skin view; a selection looks up the id, stores the skin and
 * has the roster refresh the racer if it wears another one.
 */
#include "game/meta/SkinManager.h"

#include <algorithm>

#include "game/flow/PlayerManager.h"
#include "game/meta/SkinView.h"
#include "game/racers/PlayerController.h"
#include "game/racers/SkinInfo.h"
#include "platform/core/Archive.h"
#include "platform/core/Resources.h"

void SkinManager::Awake() {
    m_SkinPrefabs = Resources::LoadAll<SkinInfo>(c_SkinsFolder);
    if (SkinView* view = m_SkinView)
        m_SkinSelected = view->onSkinSelected.Subscribe([this](int id) { OnSkinSelected(id); });
}

PlayerController* SkinManager::GetCurrentPlayerPrefab() const {
    const SkinInfo* skin = m_CurrentSkin;
    return skin ? skin->m_PlayerController.get() : nullptr;
}

// Only stores the choice; the racer in the scene is not refreshed, as it is after a selection in
// the view.
void SkinManager::SetCurrentSkin(SkinInfo* skin) { m_CurrentSkin = skin; }

void SkinManager::OnSkinSelected(int id) {
    const auto found = std::find_if(m_SkinPrefabs.begin(), m_SkinPrefabs.end(),
                                    [id](const SkinInfo* skin) { return skin->m_CollectibleId == id; });
    // An unknown id leaves the current skin as it was.
    if (found == m_SkinPrefabs.end()) return;
    // Stored before the roster is looked up, so GetCurrentPlayerPrefab follows the choice even
    // without a roster.
    m_CurrentSkin = *found;
    PlayerManager* roster = PlayerManager::Instance();
    if (!roster) return;
    // A racer already in that skin keeps its place and state: no new racer for nothing.
    const PlayerController* human = roster->HumanPlayer();
    const SkinInfo* worn = human ? human->GetComponent<SkinInfo>() : nullptr;
    if (worn && worn->m_CollectibleId == id) return;
    roster->RefreshPlayerSkin();
}

int SkinManager::GetUnlockedSkinCount() const {
    const SkinView* view = m_SkinView;
    // -1 tells a missing view apart from a count of 0.
    return view ? view->GetUnlockedSkinCount() : -1;
}

void SkinManager::Visit(Archive& archive) { archive.Field("m_SkinView", m_SkinView); }

REGISTER_COMPONENT(SkinManager)
