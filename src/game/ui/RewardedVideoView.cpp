/*
 * Runs a timed offer to watch a video and reports how it ended through one of two callbacks. Init
 * stores the callbacks and reopens the offer, then Show starts the Countdown coroutine, which
 * raises the panel, counts down and lingers. A watched video, a skip, a missing video and a
 * finished countdown all end in Resolve, where m_Resolved lets only the first through.
 * m_VideoShowing links the video's callback with the coroutine, which stands still while it is
 * set.
 */
#include "game/ui/RewardedVideoView.h"

#include <string>

#include "platform/math/Mathf.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"

void RewardedVideoView::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("m_Timer", m_Timer);
    archive.Field("m_GhostTime", m_GhostTime);
    archive.Field("m_RoundFillImage", m_RoundFillImage);
    archive.Field("m_Countdown", m_Countdown);
    archive.Field("m_RVFakeButton", m_RVFakeButton);
    archive.Field("m_SkipButton", m_SkipButton);
}

void RewardedVideoView::Init(std::function<void()> onRVWatched, std::function<void()> onSkip) {
    m_OnRVWatched = std::move(onRVWatched);
    m_OnSkip = std::move(onSkip);
    m_Resolved = false;
}

void RewardedVideoView::Show(float delay) {
    // A countdown still running from an earlier Show is stopped, so two never work on the same
    // panel.
    StopCoroutine(m_Coroutine);
    m_Coroutine = StartCoroutine(Countdown(delay));
}

void RewardedVideoView::Hide() {
    View::Hide();
    StopCoroutine(m_Coroutine);
    m_Coroutine = 0;
}

void RewardedVideoView::Withdraw() {
    // The outcomes stay stored: this may run inside one of them (a watched retry resets the race).
    m_Resolved = true;
    Hide();
}

void RewardedVideoView::CheckRVAvailable() {
    if (Button* button = m_RVFakeButton) button->SetInteractable(PublisherSdk::IsRewardedVideoAvailable());
}

void RewardedVideoView::OnRVClick() {
    if (m_VideoShowing || !PublisherSdk::IsRewardedVideoAvailable()) return;
    m_VideoShowing = true;
    m_FillTween.Kill();
    Ref<RewardedVideoView> self(this);
    PublisherSdk::ShowRewardedVideo([self](bool watched) {
        RewardedVideoView* view = self;
        if (!view) return;
        view->m_VideoShowing = false;
        if (watched) {
            // The panel and countdown are down before the outcome runs. After Withdraw, Resolve
            // finds the offer settled and runs nothing.
            view->Hide();
            view->Resolve(true);
        } else if (view->m_Coroutine != 0) {
            // The countdown held while the video played; the fill goes on from where it stopped.
            const Image* fill = view->m_RoundFillImage;
            // The fill left also gives the time left: at 0.4 of a 5 second timer it runs on for 2
            // seconds.
            const float left = fill ? fill->fillAmount() : 1;
            view->StartFill(left, left * view->m_Timer);
        }
    });
}

void RewardedVideoView::OnContinue() {
    Hide();
    Resolve(false);
}

void RewardedVideoView::Resolve(bool watched) {
    if (m_Resolved) return;
    // Set before the callback, so that an outcome leading back here does not run a second one.
    m_Resolved = true;
    const std::function<void()>& outcome = watched ? m_OnRVWatched : m_OnSkip;
    if (outcome) outcome();
}

void RewardedVideoView::StartFill(float from, float seconds) {
    Image* fill = m_RoundFillImage;
    if (!fill) return;
    fill->SetFillAmount(from);
    m_FillTween.Kill();
    m_FillTween = DOFillAmount(fill, 0, seconds).SetEase(Ease::Linear).OnComplete([this] { m_FillTween = {}; });
}

Coroutine RewardedVideoView::Countdown(float delay) {
    CheckRVAvailable();
    if (!Mathf::Approximately(delay, 0)) co_await WaitForSeconds{delay};
    // No video to watch: an offer the player could only decline is no offer at all.
    if (!PublisherSdk::IsRewardedVideoAvailable()) {
        // The coroutine is ending by itself, so its handle must not stay behind as if a countdown
        // were running.
        m_Coroutine = 0;
        Resolve(false);
        co_return;
    }

    View::Show();
    StartFill(1, m_Timer);
    m_ShowTime = Time::time();

    // Moving m_ShowTime on by each frame's time during a video keeps the time left constant.
    while (Time::time() < m_ShowTime + m_Timer) {
        // A video on screen holds the countdown: the offer cannot run out behind it.
        if (m_VideoShowing) m_ShowTime += Time::deltaTime();
        CheckRVAvailable();
        // Rounding up shows 5 at 4.8 seconds left and 1 at 0.7, so "0" appears once the loop is
        // over.
        if (Label* countdown = m_Countdown)
            countdown->SetText(std::to_string(Mathf::CeilToInt(m_Timer - (Time::time() - m_ShowTime))));
        co_await NextFrame();
    }

    if (Label* countdown = m_Countdown) countdown->SetText("0");
    float lingered = 0;
    // A video started just before the end keeps the coroutine here, so its result comes before the
    // skip outcome.
    while (lingered < m_GhostTime || m_VideoShowing) {
        co_await NextFrame();
        if (!m_VideoShowing) lingered += Time::deltaTime();
    }
    // Cleared first, so that Hide does not ask to stop the coroutine running this line before
    // Resolve has had its turn.
    m_Coroutine = 0;
    Hide();
    Resolve(false);
}

REGISTER_COMPONENT(RewardedVideoView)
