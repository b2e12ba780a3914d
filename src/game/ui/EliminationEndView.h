#pragma once
#include <string>
#include <vector>

#include "game/flow/EGameMode.h"
#include "game/ui/EndView.h"

class EliminationRaceMode;
class EliminationRoundRecap;

/// What the two elimination end screens share on top of the end screen: the round recap, the caption of
/// Continue and the running elimination race, taken when the screen shows.
template <class T> class EliminationEndView : public EndView<T> {
public:
    Ref<EliminationRoundRecap> m_EliminationRoundRecap;
    Ref<Label> m_ContinueText;

    /// Takes the running elimination race, hides the recap, starts the reveal and sets the caption.
    void Show() override;
    void Hide() override;
    void Visit(Archive& archive) override;

protected:
    /// The caption of Continue for this screen.
    virtual std::string ContinueCaption() const = 0;
    /// Shows the recap with these results, marking that round, then waits a moment; at once without a race.
    Coroutine ShowRecap(std::vector<EGameModeResult> results, int currentRound);

    /// The running elimination race; null under another mode.
    const EliminationRaceMode* m_Mode = nullptr;
};
