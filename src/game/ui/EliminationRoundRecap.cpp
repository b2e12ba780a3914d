/*
 * Fades the row of round icons in and passes each icon its result. Show and Hide share one alpha
 * tween, which both kill first.
 */
#include "game/ui/EliminationRoundRecap.h"

#include "game/ui/EliminationRoundIcon.h"
#include "platform/core/Archive.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/CanvasGroup.h"

namespace {
constexpr float c_FadeDuration = 0.3f;
}  // namespace

void EliminationRoundRecap::Visit(Archive& archive) {
    archive.Field("m_Icons", m_Icons);
    archive.Field("m_Canvas", m_Canvas);
}

void EliminationRoundRecap::Show(const std::vector<EGameModeResult>& results, int currentRound) {
    m_AlphaTween.Kill();
    if (CanvasGroup* group = m_Canvas) {
        group->SetAlpha(0);
        m_AlphaTween = DOFade(group, 1, c_FadeDuration).OnComplete([this] { m_AlphaTween = {}; });
    }
    for (size_t i = 0; i < m_Icons.size(); ++i) {
        // Three icons with two results leave the third at NONE.
        const EGameModeResult result = i < results.size() ? results[i] : EGameModeResult::NONE;
        // An index outside the row, such as −1, simply animates no icon.
        if (EliminationRoundIcon* icon = m_Icons[i]) icon->Show(result, int(i), int(i) == currentRound);
    }
}

void EliminationRoundRecap::Hide() {
    // A fade still running would raise the alpha again after it is set to zero.
    m_AlphaTween.Kill();
    if (CanvasGroup* group = m_Canvas) group->SetAlpha(0);
}

REGISTER_COMPONENT(EliminationRoundRecap)
