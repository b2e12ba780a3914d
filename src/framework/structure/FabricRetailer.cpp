/*
 * Keeps the lists of live services and view models and announces each addition through an event.
 * An item is initialised first, listed next and announced last, so a handler of the event can
 * already look it up. Removing or clearing raises no event and disposes nothing.
 */
#include "framework/structure/FabricRetailer.h"

#include <algorithm>

#include "framework/structure/Service.h"
#include "framework/structure/ViewModel.h"

namespace QuilloPackages::Tech::Structure {

void FabricRetailer::AddService(ServiceBase& service) {
    // A service that waits for view models looks them up in this retailer here: those added
    // earlier are found at once, later ones reach it through viewModelAdded.
    service.Initialize(*this);
    m_Services.push_back(&service);
    serviceAdded.Invoke(*this, &service);
}

void FabricRetailer::AddViewModel(ViewModel& viewModel) {
    viewModel.Initialize();
    m_ViewModels.push_back(&viewModel);
    viewModelAdded.Invoke(*this, &viewModel);
}

void FabricRetailer::RemoveService(const ServiceBase& service) { std::erase(m_Services, &service); }
void FabricRetailer::RemoveViewModel(const ViewModel& viewModel) { std::erase(m_ViewModels, &viewModel); }

void FabricRetailer::Clear() {
    m_Services.clear();
    m_ViewModels.clear();
}

ServiceBase* FabricRetailer::FindService(const std::type_info& type) const {
    const auto found = std::find_if(m_Services.begin(), m_Services.end(),
                                    [&](const ServiceBase* service) { return typeid(*service) == type; });
    return found == m_Services.end() ? nullptr : *found;
}

ViewModel* FabricRetailer::FindViewModel(const std::type_info& type) const {
    const auto found = std::find_if(m_ViewModels.begin(), m_ViewModels.end(),
                                    [&](const ViewModel* viewModel) { return typeid(*viewModel) == type; });
    return found == m_ViewModels.end() ? nullptr : *found;
}

}  // namespace QuilloPackages::Tech::Structure
