#pragma once
#include <cmath>

#include "framework/collectible/AbstractCollectible.h"

namespace QuilloPackages::Tool::Collectible {

/// A composite that grants one member per unit collected: the member picked beforehand as `Next`, which the
/// progress remembers across runs. When nothing can be picked, the fallback (or the fallback's own next
/// member) is granted instead.
template <class T, class P> class RandomCollectible : public AbstractCompositeCollectible<T, P>,
                                                      public IRandomCollectible {
public:
    using AbstractCompositeCollectible<T, P>::AbstractCompositeCollectible;

    ICollectible* Next() override {
        NextCollectible();
        return m_Next;
    }
    ICollectible* Last() const override { return m_Last; }
    ICollectible* Fallback() const override { return m_Fallback; }

    void CollectDelta(double delta, bool isSoftCollect) override {
        if (!isSoftCollect && !this->CanCollect(delta)) return;
        for (double unit = 0; unit < std::floor(delta); ++unit) {
            RandomCollect();
            NextCollectible();
        }
    }
    /// Picks the next member when none is picked.
    void NextCollectible() {
        if (m_Next) return;
        m_Next = RandomPick();
        this->progress->nextId = m_Next ? m_Next->Id() : 0;
        if (!m_Next) {
            auto* randomFallback = dynamic_cast<IRandomCollectible*>(m_Fallback);
            m_Next = randomFallback ? randomFallback->Next() : m_Fallback;
        }
    }

protected:
    /// One member, or null when none can be granted.
    virtual ICollectible* RandomPick() = 0;
    virtual void OnPicked(ICollectible&) {}

    /// The members are set; binds the fallback and the remembered next and last members.
    void BindPicks(const std::vector<ICollectible*>& collectibles, int fallbackId) {
        m_Fallback = FindById(collectibles, fallbackId);
        m_Next = this->progress->nextId != 0 ? FindById(this->m_Collectibles, this->progress->nextId) : nullptr;
        m_Last = this->progress->lastId != 0 ? FindById(this->m_Collectibles, this->progress->lastId) : nullptr;
    }

private:
    /// Grants one of the next member; a new record has none picked yet, so it is picked here first.
    void RandomCollect() {
        NextCollectible();
        if (!m_Next) return;
        m_Next->CollectDelta(1, true);
        OnPicked(*m_Next);
        m_Last = m_Next;
        m_Next = nullptr;
        this->progress->lastId = m_Last->Id();
        this->progress->nextId = 0;
    }

    ICollectible* m_Next = nullptr;
    ICollectible* m_Last = nullptr;
    ICollectible* m_Fallback = nullptr;
};

}  // namespace QuilloPackages::Tool::Collectible
