/*
 * Turns the human racer's progress events into a smoothly moving slider and, in the elimination
 * race, a line naming the racer about to drop out. Awake subscribes to the events, and Show
 * decides whether the elimination part is on. Each report with a usable distance then restarts the
 * slider's tween and, when that part is on, looks the threatened racer up again from the current
 * step and ranking.
 */
#include "game/ui/ProgressionView.h"

#include <algorithm>

#include "framework/localization/Localization.h"
#include "game/flow/EliminationRaceMode.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace {
// Seconds the slider takes to reach a new value.
constexpr float c_FillSeconds = 0.2f;
// Ranks past the round's last tried when that racer is gone.
constexpr int c_FurtherRanksTried = 2;

// Null outside the elimination race. The Kind check is what makes the static_cast valid.
EliminationRaceMode* CurrentEliminationMode() {
    GameModeManager* modes = GameModeManager::Instance();
    AGameMode* mode = modes ? modes->GameMode() : nullptr;
    return mode && mode->Kind() == EGameMode::ELIMINATION_RACE ? static_cast<EliminationRaceMode*>(mode) : nullptr;
}
}  // namespace

void ProgressionView::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("m_ProgressionBar", m_ProgressionBar);
    archive.Field("m_ActualLevelText", m_ActualLevelText);
    archive.Field("m_NextLevelText", m_NextLevelText);
    archive.Field("m_ProgressionSlider", m_ProgressionSlider);
    archive.Field("m_EliminationTips", m_EliminationTips);
    archive.Field("m_EliminationText", m_EliminationText);
}

void ProgressionView::Awake() {
    View::Awake();
    m_ProgressSubscription = HumanPlayerController::OnProgress.Subscribe(
        [this](float progression, float maxProgression) { UpdateProgression(progression, maxProgression); });
}

void ProgressionView::Show() {
    View::Show();
    // Read only here: a change of mode reaches the tips and the flag at the next Show, and reports
    // before the first Show skip the elimination text.
    m_IsElimination = CurrentEliminationMode() != nullptr;
    if (GameObject* tips = m_EliminationTips) tips->SetActive(m_IsElimination);
}

void ProgressionView::UpdateLevelTexts(int level) {
    if (Label* actual = m_ActualLevelText) actual->SetText(std::to_string(level));
    if (Label* next = m_NextLevelText) next->SetText(std::to_string(Mathf::SaturatingAdd(level, 1)));
}

void ProgressionView::UpdateProgression(float progression, float maxProgression) {
    // Guards the division below; the early return also leaves the slider and the elimination text
    // as they were.
    if (maxProgression <= 0) {
        Debug::LogError("_maxProgression must be > 0.", this);
        if (Image* bar = m_ProgressionBar) bar->SetFillAmount(1);
        return;
    }
    const float p = Mathf::Clamp(progression, 0.0f, maxProgression);
    // Reports can come faster than the tween's duration, so the running one is stopped before
    // another starts on the same slider.
    m_FillBarTween.Kill(false);
    if (Slider* slider = m_ProgressionSlider)
        m_FillBarTween = DOValue(slider, p / maxProgression, c_FillSeconds).OnComplete([this] { m_FillBarTween = {}; });
    if (m_IsElimination) ShowNextEliminated();
}

void ProgressionView::ShowNextEliminated() {
    const EliminationRaceMode* mode = CurrentEliminationMode();
    const PlayerManager* roster = PlayerManager::Instance();
    Label* text = m_EliminationText;
    if (!mode || !roster || !text) return;
    // One racer fewer per step: with MaxStep 4, step 0 gives 4 + 1 = 5 racers, step 1 gives 4 and
    // step 4 gives 1. The clamp holds a step outside 0 to MaxStep at the nearest end.
    const int racersInRound =
        Mathf::SaturatingAdd(mode->MaxStep, 1 - std::clamp(mode->CurrentStep(), 0, mode->MaxStep));
    // With 4 racers in the round this tries ranks 4, 5 and 6 and stops at the first racer still
    // active. If none is, the text keeps its previous content.
    for (int rank = racersInRound; rank <= Mathf::SaturatingAdd(racersInRound, c_FurtherRanksTried) && rank > 0;
         ++rank) {
        const PlayerController* racer = roster->GetRankedPlayer(rank);
        if (!racer || !racer->gameObject()->activeInHierarchy()) continue;
        text->SetText(QuilloPackages::Tool::Localization::Format(
            "UI_WillBeEliminated",
            "<color=#" + ColorUtility::ToHtmlStringRGBA(racer->Color) + ">" + racer->Pseudo + "</color>"));
        return;
    }
}

REGISTER_COMPONENT(ProgressionView)
