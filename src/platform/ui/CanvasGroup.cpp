/*
 * Combines the alpha and flags of nested canvas groups into one state. Combine applies a single
 * group to the state above it, and CanvasGroupStateOf chains it over the enabled groups from an
 * object upwards. The canvas walk seeds its root with that chain, then calls Combine itself on the
 * way down.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"

void CanvasGroup::SetAlpha(float alpha) { m_Alpha = std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroupState CanvasGroup::Combine(const CanvasGroupState& above) const {
    // Ignoring the parents starts from the neutral state: alpha 0.5 below 0.5 gives 0.25, but 0.5
    // when ignoring.
    CanvasGroupState base = m_IgnoreParentGroups ? CanvasGroupState{} : above;
    return {base.alpha * m_Alpha, base.interactable && m_Interactable, base.blocksRaycasts && m_BlocksRaycasts};
}

void CanvasGroup::Visit(Archive& archive) {
    archive.Field("m_Alpha", m_Alpha);
    archive.Field("m_Interactable", m_Interactable);
    archive.Field("m_BlocksRaycasts", m_BlocksRaycasts);
    archive.Field("m_IgnoreParentGroups", m_IgnoreParentGroups);
}

CanvasGroupState CanvasGroupStateOf(const GameObject& object) {
    // Collected bottom-up, then applied top-down; a group that ignores its parents ends the climb.
    std::vector<const CanvasGroup*> groups;
    for (const GameObject* at = &object; at; at = at->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>())
            if (group->enabled()) {
                groups.push_back(group);
                stop = stop || group->ignoreParentGroups();
            }
        // Checked only after the whole object, so its other enabled groups still count.
        if (stop) break;
    }
    CanvasGroupState state;
    for (size_t i = groups.size(); i-- > 0;) state = groups[i]->Combine(state);
    return state;
}

REGISTER_COMPONENT(CanvasGroup)
