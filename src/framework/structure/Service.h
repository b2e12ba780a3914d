#pragma once
#include <tuple>

#include "framework/structure/FabricRetailer.h"
#include "framework/structure/ViewModelWaiter.h"

namespace QuilloPackages::Tech::Structure {

/// Logic that depends on view models. It completes (`OnInitializationComplete`) once every view model it
/// waits for is registered and ready; it runs while the application has focus, when `Update` is called
/// after every frame's updates.
class ServiceBase {
public:
    virtual ~ServiceBase() = default;

    bool IsRunning() const { return m_IsRunning; }
    /// On a change, tells the service through Paused(!isRunning).
    void SetIsRunning(bool isRunning);
    /// OnInitialize (which waits for the dependencies), then completes at once or when they are ready.
    void Initialize(FabricRetailer& retailer);
    /// Once: DisposeManaged, then DisposeUnmanaged.
    void Dispose();
    virtual void Update() {}
    int awaitedViewModelCount() const { return m_Waiter.awaitedViewModelCount(); }

protected:
    virtual void OnInitialize(FabricRetailer&) {}
    virtual void OnInitializationComplete() {}
    virtual void Paused(bool) {}
    virtual void DisposeManaged() {}
    virtual void DisposeUnmanaged() {}
    /// The registered T now, or null until one is registered (slot is filled then); counted while not ready.
    template <class T> T* WaitViewModel(FabricRetailer& retailer, T*& slot) { return m_Waiter.Wait(retailer, slot); }

private:
    // The application has focus when the fabric boots.
    bool m_IsRunning = true;
    bool m_Disposed = false;
    ViewModelWaiter m_Waiter{[this] { OnInitializationComplete(); }};
};

/// A service that depends on the view models Ts (each type at most once); `Model<T>()` is null until it
/// is registered.
template <class... Ts> class Service : public ServiceBase {
protected:
    template <class T> T* Model() const { return std::get<T*>(m_ViewModels); }

    /// Waits for every dependency; overrides call the base first.
    void OnInitialize(FabricRetailer& retailer) override {
        std::apply([&](auto*&... slot) { (WaitViewModel(retailer, slot), ...); }, m_ViewModels);
    }
    /// Overrides call the base last.
    void DisposeManaged() override { m_ViewModels = {}; }

private:
    std::tuple<Ts*...> m_ViewModels{};
};

}  // namespace QuilloPackages::Tech::Structure
