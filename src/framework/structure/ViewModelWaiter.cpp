/*
 * Counts down the dependencies that Wait recorded and completes the owner at 0. A view model that
 * was missing moves from m_Pending to m_Ready when the retailer announces it, or is counted off
 * directly if it is ready. Wait belongs before Start, which subscribes only if a slot is pending
 * at that moment.
 */
#include "framework/structure/ViewModelWaiter.h"

#include <algorithm>
#include <typeinfo>

namespace QuilloPackages::Tech::Structure {

void ViewModelWaiter::Start(FabricRetailer& retailer) {
    if (m_Awaited == 0) {
        m_OnComplete();
        return;
    }
    if (!m_Pending.empty())
        m_Added = retailer.viewModelAdded.Subscribe(
            [this](FabricRetailer&, ViewModel* viewModel) { OnViewModelAdded(*viewModel); });
}

void ViewModelWaiter::Clear() {
    m_Added.Reset();
    m_Ready.clear();
    m_Pending.clear();
    m_Awaited = 0;
}

void ViewModelWaiter::OnViewModelAdded(ViewModel& viewModel) {
    // Only the exact type fills a slot, as the retailer's look-ups do.
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(),
                                    [&](const Pending& pending) { return pending.type == typeid(viewModel); });
    if (found == m_Pending.end()) return;
    // The slot is filled before any countdown, so the completing owner finds it set.
    found->assign(viewModel);
    m_Pending.erase(found);
    if (m_Pending.empty()) m_Added.Reset();
    if (viewModel.IsReady())
        CountDown();
    else
        WaitReady(viewModel);
}

void ViewModelWaiter::WaitReady(ViewModel& viewModel) {
    m_Ready.emplace_back(&viewModel, viewModel.readyStateChanged.Subscribe([this](ViewModel* changed, bool isReady) {
        OnViewModelReady(changed, isReady);
    }));
}

void ViewModelWaiter::OnViewModelReady(ViewModel* viewModel, bool isReady) {
    if (!isReady) return;
    const auto found =
        std::find_if(m_Ready.begin(), m_Ready.end(), [&](const auto& entry) { return entry.first == viewModel; });
    // Dropping the entry ends its subscription: a view model that turns unready and ready again is
    // not counted twice.
    if (found != m_Ready.end()) m_Ready.erase(found);
    CountDown();
}

void ViewModelWaiter::CountDown() {
    if (m_Awaited > 0 && --m_Awaited == 0) m_OnComplete();
}

}  // namespace QuilloPackages::Tech::Structure
