/*
 * Keeps a process-wide table from method names to typed callbacks, filled by Register and searched
 * by Send. An entry's accept function decides whether a component has the right type, and only
 * then does its handler run.
 */
#include "platform/anim/AnimationEvents.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace {
struct Entry {
    std::string functionName;
    Component* (*accept)(Component*);
    void (*handler)(Component&);
};
// The function-local static is built on first use, so registrations made during static
// initialisation in other source files find a constructed vector.
std::vector<Entry>& Entries() {
    static std::vector<Entry> s_Entries;
    return s_Entries;
}
}  // namespace

void AnimationEvents::Register(std::string functionName, Component* (*accept)(Component*),
                               void (*handler)(Component&)) {
    Entries().push_back({std::move(functionName), accept, handler});
}

bool AnimationEvents::Send(GameObject& object, std::string_view functionName) {
    // A receiver may add or destroy components; weak references see it through.
    std::vector<Ref<Component>> components;
    for (const auto& component : object.components()) components.emplace_back(component.get());
    bool received = false;
    // The reference is tested again for each entry, because a handler may have destroyed the
    // component before the next entry is tried.
    for (const Ref<Component>& component : components)
        for (const Entry& entry : Entries())
            if (component && entry.functionName == functionName)
                if (Component* receiver = entry.accept(component.get())) {
                    entry.handler(*receiver);
                    received = true;
                }
    return received;
}
