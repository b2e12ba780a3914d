#pragma once
#include <functional>

/// The screens a game mode shows when a race ends, as the modes see them. The screens implement it and
/// register it with GameModeManager::SetViews; while none is registered nothing shows, and a rewarded-video
/// offer takes its skip path at once, as when no video can be shown.
class IModeViews {
public:
    enum class EView { SUCCESS, FAILURE, ELIMINATION_SUCCESS, ELIMINATION_FAILURE };

    virtual ~IModeViews() = default;
    virtual void Show(EView view) = 0;
    virtual void Hide(EView view) = 0;
    /// Sets up the rewarded-video offer with its two outcomes and shows it after delaySeconds (scaled game
    /// time). Exactly one of the callbacks runs, once, and before the next RESET: the mode may end there.
    virtual void OfferRewardedVideo(std::function<void()> onWatched, std::function<void()> onSkip,
                                    float delaySeconds) = 0;
};
