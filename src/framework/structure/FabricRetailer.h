#pragma once
#include <typeinfo>
#include <vector>

#include "platform/core/Event.h"

namespace QuilloPackages::Tech::Structure {

class ServiceBase;
class ViewModel;

/// The registry of live view models and services, in registration order. Look-ups match the exact run-time
/// type (a subtype does not answer for its base) and return the first match, or null. It borrows what it
/// lists: the patches own them.
class FabricRetailer {
public:
    Event<FabricRetailer&, ViewModel*> viewModelAdded;
    Event<FabricRetailer&, ServiceBase*> serviceAdded;

    /// Initialises the service with this retailer, lists it and announces it.
    void AddService(ServiceBase& service);
    /// Initialises the view model, lists it and announces it.
    void AddViewModel(ViewModel& viewModel);
    void RemoveService(const ServiceBase& service);
    void RemoveViewModel(const ViewModel& viewModel);
    void Clear();

    template <class T> T* GetService() const { return static_cast<T*>(FindService(typeid(T))); }
    template <class T> T* GetViewModel() const { return static_cast<T*>(FindViewModel(typeid(T))); }
    const std::vector<ServiceBase*>& services() const { return m_Services; }
    const std::vector<ViewModel*>& viewModels() const { return m_ViewModels; }

private:
    ServiceBase* FindService(const std::type_info& type) const;
    ViewModel* FindViewModel(const std::type_info& type) const;

    std::vector<ServiceBase*> m_Services;
    std::vector<ViewModel*> m_ViewModels;
};

}  // namespace QuilloPackages::Tech::Structure
