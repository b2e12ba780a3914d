#pragma once
#include <memory>
#include <string>

class Archive;
class Object;

/// Shared between an object and every weak reference to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* object;
};

/// Base of everything that can be destroyed and referred to weakly: game objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }
    int GetInstanceID() const { return m_InstanceID; }

    /// Serialized fields, declared once per type; drives loading and copying.
    virtual void Visit(Archive&) {}

    const std::shared_ptr<ObjectLife>& Life() const { return m_Life; }

    /// Takes effect at the end of the frame; a null pointer is ignored.
    static void Destroy(Object* object);
    /// Takes effect at once: hooks run, weak references read as none, memory is freed.
    static void DestroyImmediate(Object* object);

protected:
    /// Every weak reference reads as none from now on.
    void MarkDestroyed() { m_Life->object = nullptr; }

private:
    std::string m_Name;
    int m_InstanceID;
    std::shared_ptr<ObjectLife> m_Life;
};

/// A weak reference: reads as none once its object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_Life(object ? object->Life() : nullptr) {}

    T* get() const { return m_Life && m_Life->object ? static_cast<T*>(m_Life->object) : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    /// The untyped slot, for archives that read or remap references.
    std::shared_ptr<ObjectLife>& slot() { return m_Life; }

private:
    std::shared_ptr<ObjectLife> m_Life;
};
