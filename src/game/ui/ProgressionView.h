#pragma once
#include "game/ui/View.h"
#include "platform/tween/Tween.h"

class GameObject;
class Image;
class Label;
class Slider;

/// The race's progress bar: how far the human racer is towards the finish line, between the level's
/// number and the next; in the elimination race, who is about to be eliminated.
class ProgressionView : public View<ProgressionView> {
public:
    /// Filled completely when the finish distance is unusable.
    Ref<Image> m_ProgressionBar;
    Ref<Label> m_ActualLevelText;
    Ref<Label> m_NextLevelText;
    /// 0…1: the share of the course covered.
    Ref<Slider> m_ProgressionSlider;
    Ref<GameObject> m_EliminationTips;
    Ref<Label> m_EliminationText;

    /// Follows the human racer's progress from here on.
    void Awake() override;
    void Show() override;
    /// The human racer has covered progression of maxProgression metres; it reports every frame of the race.
    void UpdateProgression(float progression, float maxProgression);
    /// The current and the next level's numbers.
    void UpdateLevelTexts(int level);

    void Visit(Archive& archive) override;

private:
    /// The racer who would drop out now: the last of the round, else the next ranks up to two behind.
    void ShowNextEliminated();

    Tween m_FillBarTween;
    bool m_IsElimination = false;
    Subscription m_ProgressSubscription;
};
