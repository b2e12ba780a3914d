#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// A multicast event. Adding or removing a handler replaces the handler list, so a broadcast in
/// progress keeps the list it started with; handlers run in subscription order.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies one subscription, for Remove; 0 is none.
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        auto next = m_Handlers ? std::make_shared<List>(*m_Handlers) : std::make_shared<List>();
        Token token = ++m_LastToken;
        next->push_back({token, std::move(handler)});
        m_Handlers = std::move(next);
        return token;
    }

    void Remove(Token token) {
        if (!m_Handlers || token == 0) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *m_Handlers)
            if (entry.first != token) next->push_back(entry);
        m_Handlers = next->empty() ? nullptr : std::move(next);
    }

    void Clear() { m_Handlers.reset(); }
    bool empty() const { return !m_Handlers; }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> handlers = m_Handlers;  // keeps the list alive through the broadcast
        if (!handlers) return;
        for (const auto& entry : *handlers) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<Token, Handler>>;
    std::shared_ptr<const List> m_Handlers;
    Token m_LastToken = 0;
};
