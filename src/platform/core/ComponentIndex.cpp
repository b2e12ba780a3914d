#include "platform/core/ComponentIndex.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace {
struct Index {
    std::vector<Component*> all;
    /// Per query index; only built ones are kept up to date.
    std::vector<std::vector<Component*>> byQuery;
    std::vector<const TypeQuery*> built;
    std::vector<bool> isBuilt;
    /// Destroyed since the lists were last compacted: still listed, never read. Erasing each one from a
    /// creation-ordered list at once would shift the rest, which made freeing a whole course quadratic.
    std::vector<const Component*> leaving;
};

// Never destroyed: components held by other statics (cached prefabs) may leave after it at exit.
Index& TheIndex() {
    static Index* const index = new Index;
    return *index;
}

bool EarlierCreated(const Component* a, const Component* b) { return a->GetInstanceID() < b->GetInstanceID(); }

// Components nearly always join just after they are made, so an append keeps creation order.
void Insert(std::vector<Component*>& list, Component* component) {
    if (list.empty() || EarlierCreated(list.back(), component))
        list.push_back(component);
    else
        list.insert(std::upper_bound(list.begin(), list.end(), component, EarlierCreated), component);
}

// Before anything reads a list or adds to it, so no freed component is ever looked at and no new one made at
// a freed one's address is mistaken for it.
void Compact(Index& index) {
    if (index.leaving.empty()) return;
    std::sort(index.leaving.begin(), index.leaving.end());
    auto left = [&](const Component* c) { return std::binary_search(index.leaving.begin(), index.leaving.end(), c); };
    std::erase_if(index.all, left);
    for (std::vector<Component*>& list : index.byQuery) std::erase_if(list, left);
    index.leaving.clear();
}
}  // namespace

void ComponentIndex::Add(Component& component) {
    Index& index = TheIndex();
    Compact(index);
    Insert(index.all, &component);
    for (const TypeQuery* query : index.built)
        if (component.type().Is(*query, component)) Insert(index.byQuery[size_t(query->index)], &component);
}

void ComponentIndex::Remove(Component& component) { TheIndex().leaving.push_back(&component); }

const std::vector<Component*>& ComponentIndex::Of(const TypeQuery& query) {
    Index& index = TheIndex();
    Compact(index);
    const size_t at = size_t(query.index);
    if (at >= index.byQuery.size()) {
        index.byQuery.resize(at + 1);
        index.isBuilt.resize(at + 1);
    }
    std::vector<Component*>& list = index.byQuery[at];
    if (!index.isBuilt[at]) {
        index.isBuilt[at] = true;
        index.built.push_back(&query);
        for (Component* component : index.all)
            if (component->type().Is(query, *component)) list.push_back(component);
    }
    return list;
}
