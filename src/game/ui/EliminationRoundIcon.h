#pragma once
#include "game/ui/ImagesColorState.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

class Label;

/// One round of the elimination recap: its number, colours by result and a tick or cross that fills in
/// for the round just decided.
class EliminationRoundIcon : public Component {
public:
    /// The round's number, big, over the word: "<size=250%>{0}</size>\nround" in English.
    static constexpr const char* c_RoundTextKey = "UI_RoundNumber";

    Ref<Label> m_RoundText;
    ImagesColorState m_Foreground, m_Background;
    Ref<Image> m_FailureTick, m_SuccessTick;
    /// Seconds the mark takes to fill, and the wait before it starts.
    float m_TickTime = 0.3f;
    float m_TickDelay = 0.6f;

    /// Shows round id + 1 with the result's colours and mark; with animate the mark fills in.
    void Show(EGameModeResult result, int id, bool animate);

    void Visit(Archive& archive) override;

private:
    Tween m_TickTween;
};
