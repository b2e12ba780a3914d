/*
 * Drives a progress bar that counts from one number of wins to another. UpdateDisplay stores the
 * figures, draws the starting state and, if the two amounts differ, starts ProgressionAnimation,
 * which reads those fields over the following frames. Share turns wins into a fraction for
 * SetProgress, while ShowPercentage works out the label from whole wins. When the requirement is
 * met, the coroutine switches to the next figures and raises m_OnFilled ahead of
 * m_OnAnimationCompleted.
 */
#include "game/ui/UnlockProgressionUI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "framework/localization/Localization.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

using QuilloPackages::Tool::Localization;

namespace {
// The filled bar and the unlock each hold this many seconds.
constexpr float c_HoldSeconds = 0.8f;
}  // namespace

void UnlockProgressionUI::Visit(Archive& archive) {
    archive.Field("m_CountIncrementSpeed", m_CountIncrementSpeed);
    archive.Field("m_AnimationDelay", m_AnimationDelay);
    archive.Field("m_MinBarWidth", m_MinBarWidth);
    archive.Field("m_RequiredTextFormatting", m_RequiredTextFormatting);
    archive.Field("m_Thumbnail", m_Thumbnail);
    archive.Field("m_BarTransform", m_BarTransform);
    archive.Field("m_FillTransform", m_FillTransform);
    archive.Field("m_Count", m_Count);
    archive.Field("m_RequiredDisplay", m_RequiredDisplay);
    archive.Field("m_InProgressFill", m_InProgressFill);
    archive.Field("m_CompletedFill", m_CompletedFill);
}

void UnlockProgressionUI::Awake() {
    // Without a Localization instance the pattern keeps the value it had.
    if (const Localization* loca = Localization::instance())
        m_RequiredTextFormatting = loca->GetTranslation("Zoning_Increment_Word") + " {0}";
}

void UnlockProgressionUI::UpdateDisplay(int prevAmount, int newAmount, int requiredAmount, const Sprite* thumbnail,
                                        int nextRequiredAmount, const Sprite* nextThumbnail) {
    // The icons are shared sprites; an image only draws them.
    if (Image* image = m_Thumbnail) image->SetSprite(const_cast<Sprite*>(thumbnail));
    // Stored before anything is drawn: Share and ShowPercentage divide by m_RequiredAmount, not by
    // an argument.
    m_PrevAmount = prevAmount;
    m_NewAmount = newAmount;
    m_RequiredAmount = requiredAmount;
    m_NextRequiredAmount = nextRequiredAmount;
    m_NextZoneThumbnail = nextThumbnail;
    SetProgress(Share(float(prevAmount)), false);
    ShowPercentage(prevAmount);
    ShowRequired(requiredAmount);
    // A new display replaces a fill still running.
    StopCoroutine(m_Animation);
    // Equal amounts start no coroutine, so m_OnAnimationCompleted is not raised for them.
    m_Animation = prevAmount != newAmount ? StartCoroutine(ProgressionAnimation()) : CoroutineHandle(0);
}

float UnlockProgressionUI::Share(float amount) const {
    return m_RequiredAmount > 0 ? amount / float(m_RequiredAmount) : 0;
}

// The division drops the remainder: 2 wins of 3 show 66%, and 199 of 200 show 99%, so 100% appears
// only once the requirement is met.
void UnlockProgressionUI::ShowPercentage(int amount) {
    // In 64 bits: a saved count near the top of int times 100 would overflow.
    const int percent =
        m_RequiredAmount > 0
            ? int(std::clamp<std::int64_t>(std::int64_t(amount) * 100 / m_RequiredAmount, INT_MIN, INT_MAX))
            : 0;
    if (Label* count = m_Count) count->SetText(fmt::format("{0}%", percent));
}

// The pattern is known only at run time, hence fmt::runtime. A translation with a stray brace
// would make fmt throw here.
void UnlockProgressionUI::ShowRequired(int amount) {
    if (Label* required = m_RequiredDisplay)
        required->SetText(fmt::format(fmt::runtime(m_RequiredTextFormatting), amount));
}

// Moves the fill's right edge inwards by the empty part of the bar. On a bar 300 wide, 0.5 gives
// an inset of 150; 0.05 would leave 15 units filled, so a minimum of 30 cuts the inset from 285 to
// 270. Zero progress is exempt and shows an empty bar.
void UnlockProgressionUI::SetProgress(float progress, bool ignoreMinBarWidth) {
    RectTransform* bar = m_BarTransform;
    RectTransform* fill = m_FillTransform;
    if (bar && fill) {
        const float width = bar->rect().width;
        float inset = (1 - progress) * width;
        if (progress > 0 && !Mathf::Approximately(progress, 0) && !ignoreMinBarWidth && m_MinBarWidth > width - inset)
            inset = width - m_MinBarWidth;
        fill->SetOffsetMax({-inset, fill->offsetMax().y});
    }
    const bool complete = progress >= 1 || Mathf::Approximately(progress, 1);
    if (Image* inProgress = m_InProgressFill) inProgress->SetEnabled(!complete);
    if (Image* completed = m_CompletedFill) completed->SetEnabled(complete);
}

Coroutine UnlockProgressionUI::ProgressionAnimation() {
    co_await WaitForSeconds{m_AnimationDelay};
    float count = float(m_PrevAmount);
    // The count is fractional, so the bar glides while the label moves by whole wins: from 1 to 2
    // of 4, the bar grows from 25% towards 50% and the label stays at 25%. The minimum width is
    // ignored here, or a short fill would stand still until it outgrew it.
    while (float(m_NewAmount) > count && gameObject()->activeInHierarchy()) {
        SetProgress(Share(count), true);
        ShowPercentage(int(std::floor(count)));
        co_await NextFrame{};
        count += m_CountIncrementSpeed * Time::deltaTime();
    }
    ShowPercentage(int(std::floor(count)));
    // Ends on the exact new amount, whatever the last frame's step added, with the minimum width
    // applied again.
    SetProgress(Share(float(m_NewAmount)), false);
    co_await WaitForSeconds{c_HoldSeconds};
    if (m_NewAmount < m_RequiredAmount) {
        m_OnAnimationCompleted.Invoke();
        co_return;
    }
    // The next requirement and icon are in place before m_OnFilled, so its listeners already find
    // the new goal on display.
    SetProgress(0, false);
    ShowRequired(m_NextRequiredAmount);
    if (Image* image = m_Thumbnail) image->SetSprite(const_cast<Sprite*>(m_NextZoneThumbnail));
    m_OnFilled.Invoke();
    co_await WaitForSeconds{c_HoldSeconds};
    m_OnAnimationCompleted.Invoke();
}

REGISTER_COMPONENT(UnlockProgressionUI)
