/*
 * Keeps one list of method names paired with callables, which Register appends to and the other
 * two functions scan in registration order.
 */
#include "platform/core/CollisionEventHandlers.h"

#include <utility>
#include <vector>

namespace {
struct Handler {
    std::string method;
    CollisionEventHandlers::Call call;
};

// Function-local, so that registrations made during static initialisation find it constructed.
std::vector<Handler>& Handlers() {
    static std::vector<Handler> handlers;
    return handlers;
}
}  // namespace

void CollisionEventHandlers::Register(std::string method, Call call) {
    Handlers().push_back({std::move(method), std::move(call)});
}

bool CollisionEventHandlers::IsRegistered(const std::string& method) {
    for (const Handler& handler : Handlers())
        if (handler.method == method) return true;
    return false;
}

bool CollisionEventHandlers::Invoke(const std::string& method, GameObject& target, const Collision& collision) {
    // Several component types may register the same name. A handler returning false means the
    // object lacks that component, so the search moves on to the next match.
    for (const Handler& handler : Handlers())
        if (handler.method == method && handler.call(target, collision)) return true;
    return false;
}
