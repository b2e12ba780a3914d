#pragma once
#include "game/ui/EliminationEndView.h"

/// The end screen after a won elimination round: the recap ticks the round just won.
class EliminationSuccessView : public EliminationEndView<EliminationSuccessView> {
protected:
    /// "NEXT LEVEL" after the last round, "NEXT ROUND" before.
    std::string ContinueCaption() const override;
    Coroutine EndAnimBeforeScore() override;
    /// The racers behind the survivors of the round just won.
    bool IsPlayerEliminated(int index) const override;
};
