#pragma once
#include <vector>

class Component;
struct TypeQuery;

/// Every live component that belongs to a game object, listed per type query in creation order, so that
/// finding the components of a type never walks the scene. A query's list is built on its first use and
/// kept up to date from then on; components join when added to an object and leave when destroyed.
class ComponentIndex {
public:
    static void Add(Component& component);
    static void Remove(Component& component);
    /// The live components that are `query`, in creation order, templates outside every scene included.
    /// Valid until the next component is added or destroyed.
    static const std::vector<Component*>& Of(const TypeQuery& query);
};
