#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// Owns one handler's place in an event: it unsubscribes when it is destroyed, reset or assigned
/// over, so a component that keeps its subscriptions in fields never leaves a dangling `this` behind.
/// It holds the event only weakly, so an event that dies first is no fault.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : m_Event(std::move(other.m_Event)), m_Remove(other.m_Remove), m_Token(std::exchange(other.m_Token, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Event = std::move(other.m_Event);
            m_Remove = other.m_Remove;
            m_Token = std::exchange(other.m_Token, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Ends the subscription now; harmless when it has already ended.
    void Reset() {
        if (m_Token == 0) return;
        if (std::shared_ptr<void> event = m_Event.lock()) m_Remove(event.get(), m_Token);
        m_Event.reset();
        m_Token = 0;
    }
    bool Active() const { return m_Token != 0 && !m_Event.expired(); }

private:
    template <class... Args> friend class Event;
    using Remover = void (*)(void* handlers, std::uint64_t token);
    Subscription(std::weak_ptr<void> event, Remover remove, std::uint64_t token)
        : m_Event(std::move(event)), m_Remove(remove), m_Token(token) {}

    std::weak_ptr<void> m_Event;
    Remover m_Remove = nullptr;
    std::uint64_t m_Token = 0;
};

/// A multicast event. Adding a handler replaces the handler list, so a broadcast in progress keeps the
/// list it started with and the new handler runs from the next one; handlers run in subscription order.
/// A handler removed during a broadcast is skipped at once: its owner may be gone by the time the
/// broadcast reaches it (a handler that destroys other subscribers). A copy starts with the same
/// handlers, but the subscriptions stay with the original.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) { CopyHandlers(other); }
    Event& operator=(const Event& other) {
        if (this != &other) CopyHandlers(other);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds a handler for as long as the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        State& state = GetState();
        auto next = state.handlers ? std::make_shared<List>(*state.handlers) : std::make_shared<List>();
        std::uint64_t token = ++state.lastToken;
        next->push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        state.handlers = std::move(next);
        return Subscription(m_State, &Event::RemoveFrom, token);
    }

    /// Adds a handler for the event's whole life (only Clear ends it): for a handler that goes with what
    /// raises the event, such as a button's own click action, and so cannot outlive what it calls.
    void SubscribeForever(Handler handler) {
        Subscription subscription = Subscribe(std::move(handler));
        subscription.m_Token = 0;  // released, never removed
    }

    /// Drops every handler; their subscriptions end quietly.
    void Clear() {
        if (!m_State || !m_State->handlers) return;
        for (const auto& entry : *m_State->handlers) entry->removed = true;
        m_State->handlers.reset();
    }
    bool empty() const { return !m_State || !m_State->handlers; }

    void Invoke(Args... args) const {
        if (!m_State) return;
        std::shared_ptr<const List> handlers = m_State->handlers;  // keeps the list alive through the broadcast
        if (!handlers) return;
        for (const auto& entry : *handlers)
            if (!entry->removed) entry->handler(args...);
    }

private:
    struct Entry {
        std::uint64_t token;
        Handler handler;
        bool removed = false;
    };
    // Entries are shared with the lists of broadcasts in progress, which read their removed flag.
    using List = std::vector<std::shared_ptr<Entry>>;
    struct State {
        std::shared_ptr<const List> handlers;
        std::uint64_t lastToken = 0;
    };

    State& GetState() {
        if (!m_State) m_State = std::make_shared<State>();
        return *m_State;
    }

    void CopyHandlers(const Event& other) {
        m_State.reset();
        if (!other.m_State) return;
        m_State = std::make_shared<State>();
        m_State->lastToken = other.m_State->lastToken;
        if (!other.m_State->handlers) return;
        auto copied = std::make_shared<List>();
        for (const auto& entry : *other.m_State->handlers) copied->push_back(std::make_shared<Entry>(*entry));
        m_State->handlers = std::move(copied);
    }

    static void RemoveFrom(void* opaque, std::uint64_t token) {
        State& state = *static_cast<State*>(opaque);
        if (!state.handlers) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *state.handlers) {
            if (entry->token == token)
                entry->removed = true;
            else
                next->push_back(entry);
        }
        state.handlers = next->empty() ? nullptr : std::move(next);
    }

    // Shared with the subscriptions (weakly), so that they can find the list after the event moved.
    std::shared_ptr<State> m_State;
};
