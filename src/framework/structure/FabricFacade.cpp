/*
 * Creates the shared fabric on the first call and lets in one patch per type.
 */
#include "framework/structure/FabricFacade.h"

namespace QuilloPackages::Tech::Structure {

Fabric& FabricFacade::fabric() {
    static Fabric s_Fabric;
    return s_Fabric;
}

void FabricFacade::AttachPatch(std::unique_ptr<FabricPatch> patch) {
    const FabricPatch& added = *patch;
    // A refused patch is destroyed along with the parameter.
    if (!fabric().HasPatch(typeid(added))) fabric().AttachPatch(std::move(patch));
}

}  // namespace QuilloPackages::Tech::Structure
