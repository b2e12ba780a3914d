/*
 * Connects a component to its game object and the engine, and holds the process-wide bookkeeping
 * for component types. Names and the transform come from the owning object, so those calls need
 * m_GameObject to be set. Enabling and coroutines are handled by the engine once the checks here
 * pass.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/core/ComponentIndex.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

Component::~Component() {
    // Removal just notes the address; the index drops it from its lists before they are next read
    // or added to.
    if (m_Type) ComponentIndex::Remove(*this);
}

Transform* Component::transform() const { return m_GameObject->transform(); }

const std::string& Component::name() const { return m_GameObject->name(); }

void Component::SetName(std::string name) { m_GameObject->SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // The flag is already stored, but the engine is not told while the object is inactive or the
    // component has not awoken.
    if (!m_GameObject->activeInHierarchy() || !m_Awoken) return;
    if (enabled)
        Engine::Get().EnableComponent(*this);
    else
        Engine::Get().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return m_Enabled && m_GameObject->activeInHierarchy(); }

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    if (!m_GameObject->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive", this);
        return 0;
    }
    return Engine::Get().coroutines().Start(*this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) { Engine::Get().coroutines().Stop(handle); }

void Component::StopAllCoroutines() {
    // The count spares the scheduler a call when nothing is running.
    if (m_CoroutineCount > 0) Engine::Get().coroutines().StopAll(*this);
}

// Component types and the queries of look-ups

namespace {
int s_QueryCount = 0;
}  // namespace

// Indices run from 0 without gaps because ComponentIndex uses them as positions in its list of
// lists.
int TypeQuery::Next() { return s_QueryCount++; }

namespace {
std::map<std::string, const ComponentType*>& Registry() {
    // Built on first use, so a registration during another file's static initialisation finds it
    // ready.
    static std::map<std::string, const ComponentType*> registry;
    return registry;
}
}  // namespace

std::string detail::DemangledName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails.
    std::string name = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
    // Types local to one file register under their plain name.
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    if (name.starts_with(anonymous)) name.erase(0, anonymous.size());
    return name;
}

const ComponentType* ComponentType::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// Stores the address, so the type must outlive the registry's use of it; a second type of the same
// name replaces the first.
void ComponentType::Register(const ComponentType& type) { Registry()[type.name] = &type; }

std::vector<const ComponentType*> ComponentType::All() {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : Registry()) all.push_back(type);
    return all;
}
