#pragma once
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/structure/FabricPatch.h"
#include "framework/structure/FabricRetailer.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace QuilloPackages::Tech::Structure {

class View;

/// Everything the meta-game's framework holds: the retailer with the live view models and services, the
/// patches that own them, and the bound views (observed, not owned: they are scene components).
class Fabric {
public:
    FabricRetailer retailer;
    Event<View*> viewAdded;

    /// Registers the patch's view models, then its services (each in list order), and keeps the patch.
    void AttachPatch(std::unique_ptr<FabricPatch> patch);
    /// Disposes and unregisters the services, then the view models, of the attached patch of that type.
    void DettachPatch(const std::type_info& patchType);
    bool HasPatch(const std::type_info& patchType) const;

    void BindView(View& view);
    void UnbindView(View& view);
    /// Every bound view that is a T, in binding order.
    template <class T> std::vector<T*> GetViews() const;

    /// Updates every running service, in registration order.
    void Update();
    /// Services run while the application has focus.
    void OnApplicationFocus(bool focus);
    /// Detaches the patches from last to first, then disposes every bound view.
    void Dispose();

private:
    std::vector<std::unique_ptr<FabricPatch>> m_Patches;
    std::vector<Ref<View>> m_Views;
};

template <class T> std::vector<T*> Fabric::GetViews() const {
    std::vector<T*> found;
    for (const Ref<View>& view : m_Views)
        if (auto* match = dynamic_cast<T*>(view.get())) found.push_back(match);
    return found;
}

}  // namespace QuilloPackages::Tech::Structure
