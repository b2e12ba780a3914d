/*
 * Binds a scene view to the fabric and fades it with a timer of its own. Start defers the binding
 * until the data store has loaded; Initialize then sets up the timer and the first visibility.
 * From there Fade starts the timer, its ticks blend the alpha and its stop settles the final
 * state.
 */
#include "framework/structure/View.h"

#include <algorithm>

#include "framework/data/Database.h"
#include "framework/structure/FabricFacade.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"

namespace QuilloPackages::Tech::Structure {

void View::Start() {
    // The view may be gone by the time the data store has loaded.
    Tool::Data::Database::Subscribe([view = Ref<View>(this)] {
        if (view) FabricFacade::BindView(*view);
    });
}

void View::Initialize(FabricRetailer& retailer) {
    m_Timer = std::make_unique<Times::Timer>();
    m_Ticked = m_Timer->Ticked.Subscribe([this](Times::Timer*) { OnTicked(); });
    m_Stopped = m_Timer->Stopped.Subscribe([this](Times::Timer*) { OnStopped(); });
    OnInitialization(retailer);
    // OnInitialization may have chosen the visibility. No fade runs here: FadingOut begins hidden
    // like Hidden, and FadingIn begins at full alpha.
    if (m_Visibility == Visibility::Hidden || m_Visibility == Visibility::FadingOut) {
        SetAlpha(0);
        gameObject()->SetActive(false);
    } else {
        SetAlpha(1);
    }
    // Comes last because it calls OnViewModelsReady at once when nothing is awaited, and that hook
    // can then rely on the timer and the visibility.
    m_Waiter.Start(retailer);
}

void View::SetVisibility(bool show) {
    if (gameObject()->activeSelf() == show) return;
    // The object stays active until a fade-out ends, so a repeated hide gets past the first test
    // and is dropped here instead of restarting the fade.
    if (m_Timer && m_Timer->isRunning && m_FadeInfo.isFadeIn == show) return;
    visibilityChanged.Invoke(this);
    Fade(show);
}

void View::Fade(bool show) {
    gameObject()->SetActive(true);
    // The fade starts from the current alpha, so hiding a view at 0.4 during its fade-in runs from
    // 0.4 to 0 without a jump.
    m_FadeInfo = FadeInfo(Alpha(), show);
    m_Visibility = show ? Visibility::FadingIn : Visibility::FadingOut;
    // A view not bound yet has no fade timer: it takes the new visibility at once.
    if (m_Timer)
        m_Timer->Start(fadingDuration);
    else
        OnStopped();
}

void View::OnTicked() {
    // The last step can carry past beyond the duration; the clamp keeps the alpha from
    // overshooting its target.
    const float t = std::clamp(m_Timer->PastNormalized(), 0.f, 1.f);
    SetAlpha(m_FadeInfo.source + (m_FadeInfo.target - m_FadeInfo.source) * t);
}

void View::OnStopped() {
    SetAlpha(m_FadeInfo.target);
    m_Visibility = m_FadeInfo.isFadeIn ? Visibility::Visible : Visibility::Hidden;
    gameObject()->SetActive(m_Visibility == Visibility::Visible);
}

void View::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    m_Waiter.Clear();
    FabricFacade::UnbindView(*this);
    DisposeManaged();
    DisposeUnmanaged();
}

void View::DisposeUnmanaged() {
    if (!m_Timer) return;
    m_Timer->Dispose();
    m_Timer.reset();
}

void View::Visit(Archive& archive) { archive.Field("fadingDuration", fadingDuration); }

}  // namespace QuilloPackages::Tech::Structure
