/*
 * Queues publisher callbacks and runs them in posting order after Update.
 */
#include "publisher/PublisherCallbacks.h"

#include "platform/core/Engine.h"

void PublisherCallbacks::Post(std::function<void()> callback) {
    if (callback) Engine::Get().System<PublisherCallbacks>().m_Pending.push_back(std::move(callback));
}

void PublisherCallbacks::AfterUpdate() {
    // Moved out first, so a callback that posts does not change the vector being walked.
    std::vector<std::function<void()>> due = std::move(m_Pending);
    m_Pending.clear();
    for (auto& callback : due) callback();
}
