/*
 * Fills a column of row widgets from a list of records. Awake gathers the child rows, orders them
 * by sibling index and hides them. Display then hides every row, clones more if needed, places
 * them and fills one per record, so a row's index in m_Slots is both its record's index and its
 * place from the top.
 */
#include "game/ui/Leaderboard.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {
// Share of the pitch a row covers: the rest is the gap to the next row.
constexpr float c_RowFill = 0.88f;
}  // namespace

void Leaderboard::Visit(Archive& archive) { archive.Field("m_RowPitch", m_RowPitch); }

void Leaderboard::Awake() {
    m_Slots.clear();
    for (LeaderboardPlayerSlot* slot : GetComponentsInChildren<LeaderboardPlayerSlot>(true)) m_Slots.push_back(slot);
    SortSlots();
    DisableAllSlots();
}

void Leaderboard::SortSlots() {
    // Empty references go first, because the comparator dereferences both sides.
    std::erase_if(m_Slots, [](const Ref<LeaderboardPlayerSlot>& slot) { return !slot; });
    std::stable_sort(m_Slots.begin(), m_Slots.end(), [](const auto& a, const auto& b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
}

void Leaderboard::DisableAllSlots() {
    for (const Ref<LeaderboardPlayerSlot>& slot : m_Slots)
        if (slot) slot->gameObject()->SetActive(false);
}

void Leaderboard::EnsureSlotsCount(size_t count) {
    // With no row to clone from, the board stays empty and Display's loop stops at the slot count.
    if (m_Slots.empty()) return;
    const LeaderboardPlayerSlot* first = m_Slots.front();
    while (m_Slots.size() < count) m_Slots.push_back(Instantiate(first, first->transform()->parent()));
    SortSlots();
}

void Leaderboard::Display(const std::vector<LeaderboardSlotData>& slotData) {
    // Hides rows left over from a longer earlier list.
    DisableAllSlots();
    EnsureSlotsCount(slotData.size());
    PlaceRows(slotData.size());
    for (size_t i = 0; i < slotData.size() && i < m_Slots.size(); ++i) {
        m_Slots[i]->gameObject()->SetActive(true);
        m_Slots[i]->Setup(slotData[i]);
    }
}

void Leaderboard::PlaceRows(size_t count) {
    const auto* area = gameObject()->GetComponent<RectTransform>();
    if (m_RowPitch <= 0 || !area || count == 0) return;
    // Canvases have no layout groups: the board stacks its rows from the top itself, and scales them
    // down together when a large field would overflow it.
    const float pitch = std::min(m_RowPitch, area->rect().height / float(count));
    // With a pitch of 100, a height of 600 and 12 rows, the pitch becomes 50 and the scale 0.5.
    // The row keeps its size of 88 units and is drawn 44 high, so the gap shrinks in proportion.
    const float scale = pitch / m_RowPitch;
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        auto* row = m_Slots[i]->gameObject()->GetComponent<RectTransform>();
        if (!row) continue;
        // Anchors and pivot hang the row from the board's top edge across its full width, which is
        // why the offsets below are negative.
        row->SetAnchorMin({0, 1});
        row->SetAnchorMax({1, 1});
        row->SetPivot({0.5f, 1});
        row->SetSizeDelta({0, m_RowPitch * c_RowFill});
        row->SetAnchoredPosition({0, -pitch * float(i)});
        row->transform()->SetLocalScale({scale, scale, 1});
    }
}

REGISTER_COMPONENT(Leaderboard)
