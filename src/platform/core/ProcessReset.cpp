/*
 * Collects reset callbacks in one list and runs them by layer, in registration order within each.
 */
#include "platform/core/ProcessReset.h"

#include <utility>
#include <vector>

namespace {
struct Entry {
    ProcessReset::Layer layer;
    std::function<void()> reset;
};

// Function-local, so that registrations made during static initialisation find it constructed.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

bool ProcessReset::Register(Layer layer, std::function<void()> reset) {
    Entries().push_back({layer, std::move(reset)});
    return true;
}

void ProcessReset::ResetAll() {
    // A reset must not call Register, since growing the vector would invalidate the loop running
    // over it.
    for (Layer layer : {Layer::Game, Layer::Framework, Layer::Publisher, Layer::Platform})
        for (const Entry& entry : Entries())
            if (entry.layer == layer) entry.reset();
}
