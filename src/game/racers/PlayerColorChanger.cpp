/*
 * Finds the renderer on its own object at the first request and keeps the answer.
 */
#include "game/racers/PlayerColorChanger.h"

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

REGISTER_COMPONENT(PlayerColorChanger)

void PlayerColorChanger::Visit(Archive& archive) { archive.Field("m_Colors", m_Colors); }

Renderer* PlayerColorChanger::renderer() {
    if (!m_LookedUp) {
        m_Renderer = GetComponent<Renderer>();
        // Set even when nothing was found, so an object without a renderer is searched only once.
        m_LookedUp = true;
    }
    return m_Renderer;
}
