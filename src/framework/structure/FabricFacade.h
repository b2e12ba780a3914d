#pragma once
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/structure/Fabric.h"

namespace QuilloPackages::Tech::Structure {

/// The one fabric of the program, made on first use; every call forwards to it.
class FabricFacade {
public:
    FabricFacade() = delete;

    static Fabric& fabric();
    static FabricRetailer& Retailer() { return fabric().retailer; }
    /// Ignored when a patch of the same type is attached.
    static void AttachPatch(std::unique_ptr<FabricPatch> patch);
    /// Ignored when no patch of that type is attached.
    template <class T> static void DettachPatch() { fabric().DettachPatch(typeid(T)); }
    static void BindView(View& view) { fabric().BindView(view); }
    static void UnbindView(View& view) { fabric().UnbindView(view); }
    template <class T> static std::vector<T*> GetViews() { return fabric().GetViews<T>(); }
    static void Update() { fabric().Update(); }
    static void OnApplicationFocus(bool focus) { fabric().OnApplicationFocus(focus); }
    static void Dispose() { fabric().Dispose(); }
};

}  // namespace QuilloPackages::Tech::Structure
