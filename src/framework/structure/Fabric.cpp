/*
 * Ties patches, views and the retailer together over their lifetime. Attaching a patch registers
 * its view models and services with the retailer, while the patch goes on owning them. Views are
 * initialized with that same retailer, so the patches they depend on have to be attached first.
 * Update and focus changes reach the services through the retailer's list.
 */
#include "framework/structure/Fabric.h"

#include <algorithm>

#include "framework/structure/View.h"

namespace QuilloPackages::Tech::Structure {

void Fabric::AttachPatch(std::unique_ptr<FabricPatch> patch) {
    for (const auto& viewModel : patch->viewModels) retailer.AddViewModel(*viewModel);
    for (const auto& service : patch->services) retailer.AddService(*service);
    m_Patches.push_back(std::move(patch));
}

void Fabric::DettachPatch(const std::type_info& patchType) {
    // Matches the exact dynamic type, so a patch derived from the requested type is not found.
    const auto found = std::find_if(m_Patches.begin(), m_Patches.end(),
                                    [&](const auto& patch) { return typeid(*patch) == patchType; });
    if (found == m_Patches.end()) return;
    // Held locally so that the objects outlive their removal from the retailer; they are destroyed
    // on return.
    std::unique_ptr<FabricPatch> patch = std::move(*found);
    m_Patches.erase(found);
    for (const auto& service : patch->services) {
        service->Dispose();
        retailer.RemoveService(*service);
    }
    for (const auto& viewModel : patch->viewModels) {
        viewModel->Dispose();
        retailer.RemoveViewModel(*viewModel);
    }
}

bool Fabric::HasPatch(const std::type_info& patchType) const {
    return std::any_of(m_Patches.begin(), m_Patches.end(),
                       [&](const auto& patch) { return typeid(*patch) == patchType; });
}

void Fabric::BindView(View& view) {
    // Listeners get the view before it is initialized, and GetViews finds it only afterwards.
    viewAdded.Invoke(&view);
    view.Initialize(retailer);
    m_Views.emplace_back(&view);
}

void Fabric::UnbindView(View& view) {
    std::erase_if(m_Views, [&](const Ref<View>& bound) { return bound.get() == &view; });
}

void Fabric::Update() {
    for (ServiceBase* service : retailer.services())
        if (service->IsRunning()) service->Update();
}

// Sets the same state on every service, whatever state each was in before.
void Fabric::OnApplicationFocus(bool focus) {
    for (ServiceBase* service : retailer.services()) service->SetIsRunning(focus);
}

void Fabric::Dispose() {
    // Views first: a view's disposal detaches it from the services it registered with (collect-effect sources and
    // effects), which must still be there. Disposing a view unbinds it, so walk a copy.
    const std::vector<Ref<View>> views = std::move(m_Views);
    m_Views.clear();
    for (const Ref<View>& view : views)
        if (view) view->Dispose();
    // Each pass removes one patch. With one patch per type, as FabricFacade ensures, that is the
    // last one attached.
    while (!m_Patches.empty()) {
        const FabricPatch& last = *m_Patches.back();
        DettachPatch(typeid(last));
    }
    retailer.Clear();
}

}  // namespace QuilloPackages::Tech::Structure
