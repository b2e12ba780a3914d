/*
 * Deep-copies a tree of objects in two stages. CopyTree first builds the whole copy with fresh
 * components and fills a map from original to clone; CloneDetached then visits each original
 * component with FieldRecorder and its clone with FieldCopier, which replays the recorded slots.
 * Fields wait for the second stage because a reference may point to an object later in the tree.
 * The copy stays outside every scene until it is attached, so no hook sees a half-filled
 * component.
 */
#include "platform/core/Instantiate.h"

#include <cassert>
#include <unordered_map>

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

/// First pass over the original: remembers where every serialized value lives, in visiting order.
class FieldRecorder final : public Archive {
public:
    // Either an address inside the original or, with a null `value`, a plain number in `size`: an
    // array length or an enum's bits. The addresses hold only while the original's fields stay
    // where they are.
    struct Slot {
        void* value;
        size_t size;
    };
    std::vector<Slot> slots;

    bool BeginField(const char*) override { return true; }
    void EndField() override {}
#define TL_RECORD_LEAF(T) \
    void Leaf(T& value) override { slots.push_back({&value, 0}); }
    TL_ARCHIVE_LEAVES(TL_RECORD_LEAF)
#undef TL_RECORD_LEAF
    // An enum arrives as a temporary int that is gone after the call, so its value is kept instead.
    void EnumLeaf(int& value, std::span<const std::string_view>) override {
        // -1 is kept as 4294967295, and FieldCopier casts it back to -1.
        slots.push_back({nullptr, size_t(std::uint32_t(value))});
    }
    void RefLeaf(std::shared_ptr<ObjectLife>& slot, Object* (*)(Object*), const char*) override {
        slots.push_back({&slot, 0});
    }
    bool BeginArray(size_t& size) override {
        slots.push_back({nullptr, size});
        return true;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
};

/// Second pass over the copy: the same fields in the same order, so slot i matches.
class FieldCopier final : public Archive {
public:
    FieldCopier(const std::vector<FieldRecorder::Slot>& slots, const CloneMap& clones)
        : m_Slots(slots), m_Clones(clones) {}

    bool BeginField(const char*) override { return true; }
    void EndField() override {}
// The cast relies on slot order: both Visit calls must reach the same types in the same sequence.
#define TL_COPY_LEAF(T) \
    void Leaf(T& value) override { value = *static_cast<const T*>(m_Slots[m_Next++].value); }
    TL_ARCHIVE_LEAVES(TL_COPY_LEAF)
#undef TL_COPY_LEAF
    void EnumLeaf(int& value, std::span<const std::string_view>) override {
        value = int(std::uint32_t(m_Slots[m_Next++].size));
    }
    void RefLeaf(std::shared_ptr<ObjectLife>& slot, Object* (*)(Object*), const char*) override {
        const auto& source = *static_cast<const std::shared_ptr<ObjectLife>*>(m_Slots[m_Next++].value);
        Object* target = source ? source->object : nullptr;
        // A target inside the copied tree gives the clone's life; with a target outside it, an
        // empty slot or a life without an object, the copy shares what the original holds.
        auto clone = target ? m_Clones.find(target) : m_Clones.end();
        slot = clone != m_Clones.end() ? clone->second->Life() : source;
    }
    bool BeginArray(size_t& size) override {
        // The original's length goes back to the caller, so that the elements that follow match
        // the recorded slots.
        size = m_Slots[m_Next++].size;
        return true;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}

private:
    const std::vector<FieldRecorder::Slot>& m_Slots;
    const CloneMap& m_Clones;
    size_t m_Next = 0;
};

std::unique_ptr<GameObject> CopyTree(const GameObject& original, std::string name, CloneMap& clones,
                                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = GameObject::CreateDetached(std::move(name));
    clones[&original] = copy.get();
    copy->SetLayer(original.layer());
    copy->SetTag(original.tag());
    copy->SetActive(original.activeSelf());
    Transform* from = original.transform();
    Transform* to = copy->transform();
    clones[from] = to;
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    for (const auto& component : original.components()) {
        // The constructor already made the copy's transform, and its pose was copied above.
        if (component.get() == from) continue;
        Component* added = copy->AddComponent(component->type());
        added->SetEnabled(component->enabled());
        clones[component.get()] = added;
        pairs.emplace_back(component.get(), added);
    }
    for (const auto& child : original.children()) {
        auto childCopy = CopyTree(*child, child->name(), clones, pairs);
        Engine::Attach(std::move(childCopy), copy.get());
    }
    return copy;
}

void PlaceAndActivate(std::unique_ptr<GameObject> copy, Transform* parent) {
    Engine::Attach(std::move(copy), parent ? parent->gameObject() : nullptr);
}

}  // namespace

std::unique_ptr<GameObject> CloneDetached(const GameObject& original, bool cloneName) {
    CloneMap clones;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CopyTree(original, cloneName ? original.name() + "(Clone)" : original.name(), clones, pairs);
    for (const auto& [from, to] : pairs) {
        FieldRecorder recorder;
        const_cast<Component*>(from)->Visit(recorder);
        FieldCopier copier(recorder.slots, clones);
        to->Visit(copier);
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    auto copy = CloneDetached(*original, true);
    // Taken before the move, which gives up ownership of the copy.
    GameObject* result = copy.get();
    PlaceAndActivate(std::move(copy), parent);
    return result;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    auto copy = CloneDetached(*original, true);
    GameObject* result = copy.get();
    Transform* transform = result->transform();
    // The pose is set before attaching, so Awake already finds the object in place. With an
    // unrotated, unscaled parent at (10, 0, 0), position (12, 0, 0) becomes local (2, 0, 0); under
    // a parent turned 90 degrees about Y, a wanted turn of 120 becomes a local 30.
    if (parent) {
        transform->SetLocalPosition(parent->InverseTransformPoint(position));
        transform->SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
    } else {
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
    }
    PlaceAndActivate(std::move(copy), parent);
    return result;
}

// Matches by index: CopyTree adds components in the original's order behind the transform, which
// the constructor puts first in both lists. Components that Awake adds to the copy go to the end
// and leave earlier indices alone.
Component* detail::CounterpartIn(GameObject* copy, const Component* original) {
    if (!copy) return nullptr;
    const auto& from = original->gameObject()->components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == original) return copy->components()[i].get();
    return nullptr;
}
