/*
 * Runs the start gauge: an arrow sweeps back and forth until a tap or a watched video ends the
 * swing, and the tier goes to StartManager. Show clears two flags and starts SwingSequence, which
 * tests them once a frame. The tap and the video callback raise a flag and leave the launch to
 * that coroutine. GetTier then reads the arrow where it stopped. Hide ends the coroutine wherever
 * it stands, the wait before the launch included.
 */
#include "game/ui/StartView.h"

#include "framework/localization/Localization.h"
#include "game/flow/StartManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"

namespace {
// An arrow beyond every threshold.
constexpr int c_WorstTier = 3;

// Null is skipped, so the wording, the video button and the touch area may each be left unset.
void Activate(Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

/// The unit x axis turned by the marker's local rotation.
Vector3 MarkerRight(const Transform* marker) { return marker ? marker->localRotation() * Vec3::right : Vec3::right; }
}  // namespace

void ArrowAngle::Visit(Archive& archive) {
    archive.Field("m_Rotation", m_Rotation);
    archive.Field("m_Tier", m_Tier);
}

void StartView::Visit(Archive& archive) {
    View::Visit(archive);
    archive.Field("m_SwingDuration", m_SwingDuration);
    archive.Field("m_WaitAfterTapDuration", m_WaitAfterTapDuration);
    archive.Field("m_Wording", m_Wording);
    archive.Field("m_Arrow", m_Arrow);
    archive.Field("m_TopRotation", m_TopRotation);
    archive.Field("m_BottomRotation", m_BottomRotation);
    archive.Field("m_Angles", m_Angles);
    archive.Field("m_RVButton", m_RVButton);
    archive.Field("m_ArrowInputTrigger", m_ArrowInputTrigger);
    archive.Field("PollInputUp", PollInputUp);
}

void StartView::Awake() {
    View::Awake();
    if (EventTrigger* trigger = m_ArrowInputTrigger)
        m_TapSubscription = trigger->Add(EventTriggerType::PointerDown).Subscribe([this](const PointerEventData&) {
            if (!PollInputUp) OnPlayButton();
        });
}

void StartView::Show() {
    Activate(m_Wording, false);
    View::Show();
    // Both flags must be down before the new swing begins: one left over from the last play would
    // end the loop before its first sweep.
    m_TapFlag = false;
    m_RVFlag = false;
    StopCoroutine(m_Swing);
    m_Swing = StartCoroutine(SwingSequence());
}

void StartView::Hide() {
    View::Hide();
    StopCoroutine(m_Swing);
    m_Swing = 0;
}

void StartView::CheckRVAvailable() {
    if (Button* button = m_RVButton) button->SetInteractable(PublisherSdk::IsRewardedVideoAvailable());
}

void StartView::OnRVButton() {
    if (!PublisherSdk::IsRewardedVideoAvailable()) return;
    Activate(m_ArrowInputTrigger, false);
    // The callback may come after the view is gone, so it holds a Ref and tests it instead of
    // capturing a bare this.
    Ref<StartView> self(this);
    PublisherSdk::ShowRewardedVideo([self](bool watched) {
        StartView* view = self;
        if (!view) return;
        if (!watched) {
            Activate(view->m_ArrowInputTrigger, true);
            return;
        }
        // Ends the swing at its next loop test. The gauge hidden below comes back when
        // SwingSequence next starts.
        view->m_RVFlag = true;
        if (Transform* arrow = view->m_Arrow; arrow && arrow->parent()) arrow->parent()->gameObject()->SetActive(false);
    });
}

// Compares cosines, so a larger dot product means closer to the bottom. With thresholds 10° and
// 30° from it (0.985 and 0.866), an arrow 20° away gives 0.940, fails the first and takes the
// second's tier. The first match wins, which is why a wide threshold placed early would hide the
// narrower ones after it.
int StartView::GetTier() const {
    const Transform* arrow = m_Arrow;
    if (!arrow) return c_WorstTier;
    const Vector3 bottom = MarkerRight(m_BottomRotation);
    const float d = Vec3::Dot(arrow->right(), bottom);
    for (const ArrowAngle& angle : m_Angles)
        if (d > Vec3::Dot(MarkerRight(angle.m_Rotation), bottom)) return angle.m_Tier;
    return c_WorstTier;
}

Coroutine StartView::SwingSequence() {
    Activate(m_RVButton, true);
    Activate(m_ArrowInputTrigger, true);
    Transform* arrow = m_Arrow;
    if (arrow && arrow->parent()) arrow->parent()->gameObject()->SetActive(true);
    const Quaternion from = m_BottomRotation ? m_BottomRotation->localRotation() : Quat::identity;
    const Quaternion to = m_TopRotation ? m_TopRotation->localRotation() : Quat::identity;
    float t = 0;
    // Only a release of a press made on this screen stops the arrow: the tap on PLAY that opened it is
    // released here too.
    const std::int64_t shownFrame = Time::frameCount();
    bool pressedHere = false;
    while (!m_TapFlag && !m_RVFlag) {
        CheckRVAvailable();
        // t counts sweeps and PingPong folds it back. With a duration of 1 s, t is 0.25 after a
        // quarter second and s is eased to about 0.16; at t = 1.75 the arrow is there again on its
        // way back.
        t += Time::deltaTime() / m_SwingDuration;
        const float s = Mathf::SmoothStep(0, 1, Mathf::PingPong(t, 1));
        if (arrow) arrow->SetLocalRotation(Quat::Slerp(from, to, s));
        const Input& input = Engine::Get().System<Input>();
        if (input.pointerDown() && Time::frameCount() > shownFrame) pressedHere = true;
        // Tested after pressedHere is updated, so a press and release within one frame still
        // count.
        if (PollInputUp && pressedHere && input.pointerUp()) m_TapFlag = true;
        co_await NextFrame{};
    }
    // No video can be started during the wait. A further tap only raises m_TapFlag again, which
    // nothing reads before Show clears it.
    Activate(m_RVButton, false);
    const int tier = m_RVFlag ? 0 : GetTier();
    if (Label* wording = m_Wording; wording && tier == 0) {
        wording->SetText(
            QuilloPackages::Tool::Localization::Translate(m_RVFlag ? "UI_SuperStartWording" : "UI_Perfect"));
        wording->gameObject()->SetActive(true);
    }
    co_await WaitForSeconds{m_WaitAfterTapDuration};
    if (StartManager* start = StartManager::Instance()) start->PushPinballs(tier, m_RVFlag);
}

REGISTER_COMPONENT(StartView)
