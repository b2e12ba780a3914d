#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/structure/Service.h"
#include "framework/structure/ViewModel.h"

namespace QuilloPackages::Tech::Structure {

/// A module of the meta-game: the view models and services it brings, which it owns. Make one with
/// `Create<T>()`, which fills its lists.
class FabricPatch {
public:
    virtual ~FabricPatch() = default;

    template <class T> static std::unique_ptr<T> Create() {
        auto patch = std::make_unique<T>();
        static_cast<FabricPatch&>(*patch).FillCollections();
        return patch;
    }

    std::vector<std::unique_ptr<ViewModel>> viewModels;
    std::vector<std::unique_ptr<ServiceBase>> services;

protected:
    /// Appends the patch's new view models and services.
    virtual void FillCollections() = 0;
};

/// The program's patch types, which the fabric's boot creates and attaches, in the order of their names.
class FabricPatchTypes {
public:
    using Factory = std::function<std::unique_ptr<FabricPatch>()>;
    static void Register(std::string name, Factory factory) { Table()[std::move(name)] = std::move(factory); }
    static const std::map<std::string, Factory>& All() { return Table(); }

private:
    static std::map<std::string, Factory>& Table() {
        static std::map<std::string, Factory> table;
        return table;
    }
};

}  // namespace QuilloPackages::Tech::Structure

/// Lists a patch type for the fabric's boot (in a .cpp file, at namespace scope of the patch).
#define REGISTER_FABRIC_PATCH(T)                                                              \
    namespace {                                                                               \
    const bool s_RegisteredPatch##T =                                                         \
        (::QuilloPackages::Tech::Structure::FabricPatchTypes::Register(                       \
             #T, [] { return ::QuilloPackages::Tech::Structure::FabricPatch::Create<T>(); }), \
         true);                                                                               \
    }
