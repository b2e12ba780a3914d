#pragma once
#include "game/ui/EliminationEndView.h"

/// The end screen after a lost elimination round whose retry was declined: the recap crosses the lost round.
class EliminationFailureView : public EliminationEndView<EliminationFailureView> {
protected:
    /// "RACE AGAIN".
    std::string ContinueCaption() const override;
    Coroutine EndAnimBeforeScore() override;
    /// The racers behind the survivors of the round lost.
    bool IsPlayerEliminated(int index) const override;
};
