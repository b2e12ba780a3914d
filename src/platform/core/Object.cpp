/*
 * Numbers objects from 1 in creation order and passes requests to destroy them to the Engine.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace {
int s_NextInstanceID = 1;
}

Object::Object() : m_InstanceID(s_NextInstanceID++), m_Life(std::make_shared<ObjectLife>(ObjectLife{this})) {}

// Weak references may outlive the object, so they are cleared here.
Object::~Object() { MarkDestroyed(); }

void Object::Destroy(Object* object) {
    if (object) Engine::Get().QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object) Engine::Get().DestroyNow(object);
}
