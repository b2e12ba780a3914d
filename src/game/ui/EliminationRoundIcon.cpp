/*
 * Draws one round of the recap: number, result colours and a tick or cross. Show can be called
 * again on the same icon, as it resets both marks and stops the earlier fill before it starts a
 * new one.
 */
#include "game/ui/EliminationRoundIcon.h"

#include <fmt/format.h>

#include "framework/localization/Localization.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void EliminationRoundIcon::Visit(Archive& archive) {
    archive.Field("m_RoundText", m_RoundText);
    archive.Field("m_Foreground", m_Foreground);
    archive.Field("m_Background", m_Background);
    archive.Field("m_FailureTick", m_FailureTick);
    archive.Field("m_SuccessTick", m_SuccessTick);
    archive.Field("m_TickTime", m_TickTime);
    archive.Field("m_TickDelay", m_TickDelay);
}

void EliminationRoundIcon::Show(EGameModeResult result, int id, bool animate) {
    gameObject()->SetActive(true);
    if (Label* text = m_RoundText) text->SetText(QuilloPackages::Tool::Localization::Format(c_RoundTextKey, id + 1));
    m_Foreground.SetColor(result);
    m_Background.SetColor(result);
    Image* cross = m_FailureTick;
    Image* tick = m_SuccessTick;
    for (Image* mark : {cross, tick}) {
        if (!mark) continue;
        // At most one mark is on: the cross for DEFEAT, the tick for other decided results,
        // neither for NONE.
        mark->SetEnabled(mark == (result == EGameModeResult::DEFEAT ? cross : tick) && result != EGameModeResult::NONE);
        // A full mark is the resting state, and this also undoes a fill that was cut short.
        mark->SetFillAmount(1);
    }
    m_TickTween.Kill();
    if (!animate || result == EGameModeResult::NONE) return;
    Image* target = result == EGameModeResult::DEFEAT ? cross : tick;
    if (!target) return;
    // Emptied now, since the tween starts only after its delay: by default the mark stays empty
    // for 0.6 s and is full at 0.9 s.
    target->SetFillAmount(0);
    m_TickTween = DOFillAmount(target, 1, m_TickTime).SetDelay(m_TickDelay).OnComplete([this] { m_TickTween = {}; });
}

REGISTER_COMPONENT(EliminationRoundIcon)
