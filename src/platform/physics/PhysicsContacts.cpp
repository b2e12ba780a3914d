// The contact pass of the physics world: after each step, the touching pairs found in Bullet's manifolds are
// compared with the last step's, and the Enter / Exit reports delivered to the components of both sides.
#include "platform/physics/PhysicsContacts.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Puts the first serial in the high half, so keys sort by first serial and then by second: 2 and 5
// give 0x0000000200000005. Going through unsigned keeps a sign from spreading into the other half.
std::uint64_t PairKey(int firstSerial, int secondSerial) {
    return (std::uint64_t(unsigned(firstSerial)) << 32) | unsigned(secondSerial);
}

/// Calls the hook on every component the object has now, while the object lives and stays active and
/// `stillDue` holds. A hook may destroy a sibling, the object or the other side at once.
template <class F, class Due> void Notify(GameObject* object, F&& hook, Due&& stillDue) {
    if (!object) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->components()) receivers.emplace_back(component.get());
    Ref<GameObject> alive(object);
    for (const Ref<Component>& receiver : receivers) {
        if (!alive || !alive->activeInHierarchy() || !stillDue()) return;
        if (receiver) hook(*receiver);
    }
}
}  // namespace

// Contacts

void PhysicsWorld::SortTouchPoints() {
    // A manifold's points mostly share one pair, so the stable sort by pair runs over those runs of equal keys
    // (a few hundred small records) rather than over every point; the order comes out the same.
    m_TouchRuns.clear();
    for (std::uint32_t i = 0; i < m_TouchPoints.size(); ++i)
        if (m_TouchRuns.empty() || m_TouchRuns.back().key != m_TouchPoints[i].key)
            m_TouchRuns.push_back({m_TouchPoints[i].key, i, 1});
        else
            ++m_TouchRuns.back().count;
    auto byKey = [](const TouchRun& x, const TouchRun& y) { return x.key < y.key; };
    if (std::is_sorted(m_TouchRuns.begin(), m_TouchRuns.end(), byKey)) return;
    std::stable_sort(m_TouchRuns.begin(), m_TouchRuns.end(), byKey);
    m_SortedTouchPoints.clear();
    for (const TouchRun& run : m_TouchRuns)
        m_SortedTouchPoints.insert(m_SortedTouchPoints.end(), m_TouchPoints.begin() + run.start,
                                   m_TouchPoints.begin() + run.start + run.count);
    m_TouchPoints.swap(m_SortedTouchPoints);
}

void PhysicsWorld::FindTouches() {
    m_TouchPoints.clear();
    for (int i = 0, count = m_Dispatcher->getNumManifolds(); i < count; ++i) {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        // Solids touch from the moment Bullet keeps a contact point (within its contact threshold, when the
        // solver starts to act, so the impact speed is still whole); triggers once they overlap.
        bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (trigger && point.getDistance() >= 0) continue;
            Collider* first = ColliderOf(a, point.m_index0);
            Collider* second = ColliderOf(b, point.m_index1);
            if (!first || !second || first == second) continue;
            bool firstIsBody0 = first->m_Serial < second->m_Serial;
            if (!firstIsBody0) std::swap(first, second);
            m_TouchPoints.push_back(
                {PairKey(first->m_Serial, second->m_Serial), first, second, manifold, j, firstIsBody0, trigger});
        }
    }
    SortTouchPoints();

    m_NextTouching.clear();
    for (const TouchPoint& point : m_TouchPoints)
        if (m_NextTouching.empty() || m_NextTouching.back().key != point.key)
            m_NextTouching.push_back({point.key, point.first, point.second, point.trigger});

    auto velocityOf = [](const Collider& collider) {
        return collider.m_Body ? collider.m_Body->m_StepVelocity : Vec3::zero;
    };
    auto report = [&](Report::Kind kind, const Touch& touch) {
        Report& added = m_Reports.emplace_back(Report{kind, touch.first, touch.second, {}, {}});
        if (kind == Report::TriggerEnter || kind == Report::TriggerExit) return;
        Collider& first = *touch.first;
        Collider& second = *touch.second;
        added.forFirst.collider = &second;
        added.forFirst.rigidbody = second.m_Body;
        added.forFirst.relativeVelocity = velocityOf(second) - velocityOf(first);
        added.forSecond.collider = &first;
        added.forSecond.rigidbody = first.m_Body;
        added.forSecond.relativeVelocity = -added.forFirst.relativeVelocity;
        if (kind != Report::CollisionEnter) return;
        auto range =
            std::equal_range(m_TouchPoints.begin(), m_TouchPoints.end(), touch.key, [](const auto& x, const auto& y) {
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, TouchPoint>)
                    return x.key < y;
                else
                    return x < y.key;
            });
        for (auto it = range.first; it != range.second; ++it) {
            const btManifoldPoint& point = it->manifold->getContactPoint(it->point);
            // Bullet's normal points from its second object towards its first.
            Vector3 towardsFirst = FromBullet(point.m_normalWorldOnB) * (it->firstIsBody0 ? 1.f : -1.f);
            Vector3 where = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            added.forFirst.contacts.push_back({where, towardsFirst, point.getDistance(), &first, &second});
            added.forSecond.contacts.push_back({where, -towardsFirst, point.getDistance(), &second, &first});
        }
    };

    m_Reports.clear();
    size_t o = 0, n = 0;
    while (o < m_Touching.size() || n < m_NextTouching.size()) {
        const Touch* was = o < m_Touching.size() ? &m_Touching[o] : nullptr;
        const Touch* now = n < m_NextTouching.size() ? &m_NextTouching[n] : nullptr;
        if (was && now && was->key == now->key && was->trigger == now->trigger) {
            ++o, ++n;
        } else if (was && (!now || was->key <= now->key)) {
            if (was->first && was->second) report(was->trigger ? Report::TriggerExit : Report::CollisionExit, *was);
            ++o;
        } else {
            report(now->trigger ? Report::TriggerEnter : Report::CollisionEnter, *now);
            ++n;
        }
    }
    m_Touching.swap(m_NextTouching);
}

void PhysicsWorld::Deliver() {
    // Callbacks may destroy or disable colliders; a report whose colliders have left the world is dropped.
    auto inWorld = [](const Ref<Collider>& collider) { return collider.get() && collider->m_Slot >= 0; };
    for (size_t i = 0; i < m_Reports.size(); ++i) {
        Report& report = m_Reports[i];
        for (int side = 0; side < 2; ++side) {
            if (!inWorld(report.first) || !inWorld(report.second)) break;
            Collider* self = side == 0 ? report.first.get() : report.second.get();
            Collider* other = side == 0 ? report.second.get() : report.first.get();
            const Collision& collision = side == 0 ? report.forFirst : report.forSecond;
            GameObject* own = self->gameObject();
            GameObject* carrier = self->m_Body ? self->m_Body->gameObject() : nullptr;
            Ref<GameObject> bodyObject(carrier != own ? carrier : nullptr);
            auto hook = [&](Component& component) {
                switch (report.kind) {
                    case Report::TriggerEnter:
                        component.OnTriggerEnter(other);
                        break;
                    case Report::TriggerExit:
                        component.OnTriggerExit(other);
                        break;
                    case Report::CollisionEnter:
                        component.OnCollisionEnter(collision);
                        break;
                    case Report::CollisionExit:
                        component.OnCollisionExit(collision);
                        break;
                }
            };
            // The other collider is handed to every hook, so each one is called only while both sides remain.
            auto pairRemains = [&] { return inWorld(report.first) && inWorld(report.second); };
            Notify(own, hook, pairRemains);
            Notify(bodyObject.get(), hook, pairRemains);
        }
    }
    m_Reports.clear();
}
