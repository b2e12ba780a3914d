#pragma once
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/structure/FabricRetailer.h"
#include "framework/structure/ViewModel.h"
#include "platform/core/Event.h"

namespace QuilloPackages::Tech::Structure {

/// The counting that services and views share while they wait for their view models: one is awaited for each
/// dependency that is not registered yet or not ready; when the count returns to 0 the owner completes.
/// A view model registered later is handed to the slot that asked for its type.
class ViewModelWaiter {
public:
    /// Called once when nothing more is awaited.
    explicit ViewModelWaiter(std::function<void()> onComplete) : m_OnComplete(std::move(onComplete)) {}

    /// Fills slot with the registered T (or later, when one is registered) and counts it while it is not ready.
    template <class T> T* Wait(FabricRetailer& retailer, T*& slot);
    /// Completes at once when nothing was awaited.
    void Start(FabricRetailer& retailer);
    int awaitedViewModelCount() const { return m_Awaited; }
    /// Drops every subscription; nothing completes after this.
    void Clear();

private:
    struct Pending {
        std::type_index type;
        std::function<void(ViewModel&)> assign;
    };
    void OnViewModelAdded(ViewModel& viewModel);
    void WaitReady(ViewModel& viewModel);
    void OnViewModelReady(ViewModel* viewModel, bool isReady);
    void CountDown();

    std::function<void()> m_OnComplete;
    int m_Awaited = 0;
    std::vector<Pending> m_Pending;
    Subscription m_Added;
    std::vector<std::pair<ViewModel*, Subscription>> m_Ready;
};

template <class T> T* ViewModelWaiter::Wait(FabricRetailer& retailer, T*& slot) {
    slot = retailer.GetViewModel<T>();
    if (slot) {
        if (!slot->IsReady()) {
            ++m_Awaited;
            WaitReady(*slot);
        }
    } else {
        ++m_Awaited;
        m_Pending.push_back({typeid(T), [&slot](ViewModel& added) { slot = static_cast<T*>(&added); }});
    }
    return slot;
}

}  // namespace QuilloPackages::Tech::Structure
