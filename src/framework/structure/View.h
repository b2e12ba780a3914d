#pragma once
#include <memory>

#include "framework/structure/FabricRetailer.h"
#include "framework/structure/Timer.h"
#include "framework/structure/ViewModelWaiter.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace QuilloPackages::Tech::Structure {

enum class Visibility { Hidden = 0, FadingIn = 1, Visible = 2, FadingOut = 3 };

/// Where a fade starts and ends (alpha).
struct FadeInfo {
    FadeInfo() = default;
    FadeInfo(float source, bool isFadeIn) : source(source), target(isFadeIn ? 1.f : 0.f), isFadeIn(isFadeIn) {}
    float source = 0;
    float target = 0;
    bool isFadeIn = false;
};

/// A scene component that shows view models. It binds itself to the fabric once the data store is loaded,
/// waits for its view models (`OnViewModelsReady` when all are ready) and fades in and out over
/// `fadingDuration` seconds: the object is active while visible or fading, inactive once hidden.
class View : public Component {
public:
    /// Seconds a fade takes.
    float fadingDuration = 1;
    /// Raised when a fade towards a new visibility begins.
    Event<View*> visibilityChanged;

    Visibility GetVisibility() const { return m_Visibility; }
    virtual float Alpha() const { return m_Alpha; }
    virtual void SetAlpha(float alpha) { m_Alpha = alpha; }
    int awaitedViewModelCount() const { return m_Waiter.awaitedViewModelCount(); }

    /// Called by the fabric when the view binds: creates the fade timer, lets the view wait for its view
    /// models, applies the visibility it chose and completes when nothing is awaited.
    void Initialize(FabricRetailer& retailer);
    /// Fades towards show, unless the object is already in that state or a fade towards it runs.
    virtual void SetVisibility(bool show);
    /// Once: unbinds, then DisposeManaged and DisposeUnmanaged.
    void Dispose();

    void Start() override;
    void OnDestroy() override { Dispose(); }
    void Visit(Archive& archive) override;

protected:
    /// Where a view waits for its view models and may set its first visibility.
    virtual void OnInitialization(FabricRetailer&) {}
    virtual void OnViewModelsReady() {}
    virtual void DisposeManaged() {}
    virtual void DisposeUnmanaged();
    /// The registered T now, or null until one is registered (slot is filled then); counted while not ready.
    template <class T> T* WaitViewModel(FabricRetailer& retailer, T*& slot) { return m_Waiter.Wait(retailer, slot); }
    void SetVisibilityState(Visibility visibility) { m_Visibility = visibility; }

private:
    void Fade(bool show);
    void OnTicked();
    void OnStopped();

    std::unique_ptr<Times::Timer> m_Timer;
    Subscription m_Ticked, m_Stopped;
    FadeInfo m_FadeInfo;
    Visibility m_Visibility = Visibility::Hidden;
    float m_Alpha = 1;
    bool m_Disposed = false;
    ViewModelWaiter m_Waiter{[this] { OnViewModelsReady(); }};
};

}  // namespace QuilloPackages::Tech::Structure
