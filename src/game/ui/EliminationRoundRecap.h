#pragma once
#include <vector>

#include "game/flow/EGameMode.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

class CanvasGroup;
class EliminationRoundIcon;

/// The row of round icons of an elimination end screen.
class EliminationRoundRecap : public Component {
public:
    /// One per round, in round order.
    std::vector<Ref<EliminationRoundIcon>> m_Icons;
    Ref<CanvasGroup> m_Canvas;

    /// Fades in from transparent and shows icon i with results[i] (NONE past the array's end); the icon of
    /// currentRound draws its mark.
    void Show(const std::vector<EGameModeResult>& results, int currentRound);
    /// Transparent at once.
    void Hide();

    void Visit(Archive& archive) override;

private:
    Tween m_AlphaTween;
};
