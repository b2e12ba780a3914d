#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"

class Image;
class Label;
class RectTransform;
class Sprite;

/// The main menus' bar of wins towards the next colour theme. Shown with the wins before and after the last
/// race, it fills from the one to the other; a filled bar announces the unlock and starts over empty.
class UnlockProgressionUI : public Component {
public:
    /// Wins counted per second while the bar fills.
    float m_CountIncrementSpeed = 1;
    /// Seconds before the bar starts to fill.
    float m_AnimationDelay = 0.3f;
    /// Canvas units: a started bar never shows thinner.
    float m_MinBarWidth = 30;
    /// The wins-required text; "{0}" is the count. Built from "Zoning_Increment_Word" at start.
    std::string m_RequiredTextFormatting = "{0}";
    /// Icon of the theme worked towards.
    Ref<Image> m_Thumbnail;
    Ref<RectTransform> m_BarTransform;
    /// Stretched over the bar; its right edge moves.
    Ref<RectTransform> m_FillTransform;
    /// The percentage.
    Ref<Label> m_Count;
    /// Optional: the wins required.
    Ref<Label> m_RequiredDisplay;
    /// Optional: shown while the bar is not full, and once it is.
    Ref<Image> m_InProgressFill;
    Ref<Image> m_CompletedFill;
    /// Raised when a fill unlocks the theme, and when the animation is over.
    Event<> m_OnFilled;
    Event<> m_OnAnimationCompleted;

    /// Shows prevAmount of requiredAmount wins and, when newAmount differs, fills up to it; the next figures
    /// take over after an unlock.
    void UpdateDisplay(int prevAmount, int newAmount, int requiredAmount, const Sprite* thumbnail,
                       int nextRequiredAmount, const Sprite* nextThumbnail);
    /// Fills that share of the bar (0…1); a started bar keeps m_MinBarWidth unless told to ignore it.
    void SetProgress(float progress, bool ignoreMinBarWidth);

    /// Builds the wins-required text; at creation, so that the first main menu already shows it.
    void Awake() override;
    void Visit(Archive& archive) override;

private:
    Coroutine ProgressionAnimation();
    /// Share of the requirement; none when nothing is required.
    float Share(float amount) const;
    void ShowPercentage(int amount);
    void ShowRequired(int amount);

    int m_PrevAmount = 0;
    int m_NewAmount = 0;
    int m_RequiredAmount = 0;
    int m_NextRequiredAmount = 0;
    const Sprite* m_NextZoneThumbnail = nullptr;
    CoroutineHandle m_Animation = 0;
};
