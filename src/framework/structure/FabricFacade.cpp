/*
 * Keeps the one Fabric in a function-local static, constructed on the first call.
 */
#include "framework/structure/FabricFacade.h"

namespace QuilloPackages::Tech::Structure {

Fabric& FabricFacade::fabric() {
    static Fabric s_Fabric;
    return s_Fabric;
}

void FabricFacade::AttachPatch(std::unique_ptr<FabricPatch> patch) {
    // A duplicate is not moved on, so it is destroyed on return.
    if (!fabric().HasPatch(typeid(*patch))) fabric().AttachPatch(std::move(patch));
}

}  // namespace QuilloPackages::Tech::Structure
