#pragma once
#include <vector>

#include "game/ui/LeaderboardPlayerSlot.h"

/// The race leaderboard: its row widgets, in their order among their siblings, filled from row records.
/// Rows beyond the authored ones are cloned from the first and stay for the rest of the game.
class Leaderboard : public Component {
public:
    /// Canvas units from one row's top to the next; the pitch shrinks so that every row fits the
    /// leaderboard's own height. 0 leaves the rows where they are.
    float m_RowPitch = 0;

    void SortSlots();
    void DisableAllSlots();
    /// Clones the first row until there are count rows (needs one authored row).
    void EnsureSlotsCount(size_t count);
    /// Shows one row per record, in order; the rest stay inactive.
    void Display(const std::vector<LeaderboardSlotData>& slotData);
    const std::vector<Ref<LeaderboardPlayerSlot>>& Slots() const { return m_Slots; }

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void PlaceRows(size_t count);

    std::vector<Ref<LeaderboardPlayerSlot>> m_Slots;
};
