/*
 * Adds the round recap and the race's own wording to the end screens for a won and a lost
 * elimination round. Show takes the running race first, and the recap, the caption and the
 * eliminated marks are then worked out from its step counts until Hide drops it. The base screen's
 * reveal calls EndAnimBeforeScore and IsPlayerEliminated, so each screen only supplies its own
 * reading of those counts.
 */
#include "game/ui/EliminationEndView.h"

#include "framework/localization/Localization.h"
#include "game/flow/EliminationRaceMode.h"
#include "game/flow/GameModeManager.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationRoundRecap.h"
#include "game/ui/EliminationSuccessView.h"
#include "platform/ui/Label.h"

namespace {
// The recap's moment on screen before the bonus count.
constexpr float c_RecapPause = 0.25f;
}  // namespace

template <class T> void EliminationEndView<T>::Visit(Archive& archive) {
    EndView<T>::Visit(archive);
    archive.Field("m_EliminationRoundRecap", m_EliminationRoundRecap);
    archive.Field("m_ContinueText", m_ContinueText);
}

template <class T> void EliminationEndView<T>::Show() {
    const GameModeManager* modes = GameModeManager::Instance();
    const AGameMode* mode = modes ? modes->GameMode() : nullptr;
    // The kind is checked before the cast, so under another mode the pointer is null. It has to be
    // set before the base Show, whose reveal reads it for the leaderboard and the recap.
    m_Mode =
        mode && mode->Kind() == EGameMode::ELIMINATION_RACE ? static_cast<const EliminationRaceMode*>(mode) : nullptr;
    if (EliminationRoundRecap* recap = m_EliminationRoundRecap) recap->Hide();
    EndView<T>::Show();
    if (Label* caption = m_ContinueText) caption->SetText(ContinueCaption());
}

template <class T> void EliminationEndView<T>::Hide() {
    EndView<T>::Hide();
    // The mode may end at the coming reset.
    m_Mode = nullptr;
}

// The results are taken by value so that they live in the coroutine itself and do not depend on
// the caller's vector across the wait.
template <class T> Coroutine EliminationEndView<T>::ShowRecap(std::vector<EGameModeResult> results, int currentRound) {
    if (!m_Mode) co_return;
    if (EliminationRoundRecap* recap = m_EliminationRoundRecap) recap->Show(results, currentRound);
    co_await WaitForSeconds{c_RecapPause};
}

std::string EliminationSuccessView::ContinueCaption() const {
    return QuilloPackages::Tool::Localization::Translate(m_Mode && m_Mode->IsOver() ? "UI_NextLevel" : "UI_NextRound");
}

Coroutine EliminationSuccessView::EndAnimBeforeScore() {
    if (!m_Mode) co_return;
    const int won = m_Mode->CurrentStep();
    std::vector<EGameModeResult> results;
    // CurrentStep counts the rounds won, this one included. With MaxStep 3 and one win the results
    // are VICTORY, NONE, NONE, and the marked icon is won - 1 = 0.
    for (int round = 0; round < m_Mode->MaxStep; ++round)
        results.push_back(won >= round + 1 ? EGameModeResult::VICTORY : EGameModeResult::NONE);
    co_await ShowRecap(results, won - 1);
}

bool EliminationSuccessView::IsPlayerEliminated(int index) const {
    // Index is the zero-based place in the ranking. With MaxStep 3 and CurrentStep 1 the limit is
    // 3, so the first three stay in; after the second win it is 2.
    return m_Mode && index >= m_Mode->MaxStep - m_Mode->CurrentStep() + 1;
}

std::string EliminationFailureView::ContinueCaption() const {
    return QuilloPackages::Tool::Localization::Translate("UI_RaceAgain");
}

Coroutine EliminationFailureView::EndAnimBeforeScore() {
    if (!m_Mode) co_return;
    const int lost = m_Mode->DefeatStep();
    std::vector<EGameModeResult> results;
    // DefeatStep is the zero-based round lost: with MaxStep 3 and DefeatStep 1 the results are
    // VICTORY, DEFEAT, NONE, and icon 1 is marked.
    for (int round = 0; round < m_Mode->MaxStep; ++round)
        results.push_back(round < lost    ? EGameModeResult::VICTORY
                          : round == lost ? EGameModeResult::DEFEAT
                                          : EGameModeResult::NONE);
    co_await ShowRecap(results, lost);
}

bool EliminationFailureView::IsPlayerEliminated(int index) const {
    // There is no + 1 here because the lost round is not counted as a win: MaxStep 3 and
    // DefeatStep 1 give a limit of 2, the same as winning that round.
    return m_Mode && index >= m_Mode->MaxStep - m_Mode->DefeatStep();
}

// The template's bodies are in this source file, so each screen built on it needs its
// instantiation here to link.
template class EliminationEndView<EliminationSuccessView>;
template class EliminationEndView<EliminationFailureView>;

REGISTER_COMPONENT(EliminationSuccessView)
REGISTER_COMPONENT(EliminationFailureView)
