/*
 * Builds a wire box from twelve stretched pieces on Start, provided the guides are switched on and
 * no WorldGenerator exists. The edges are children of this object, so the box moves with it, and
 * they share the one unlit material that the component owns.
 */
#include "game/world/SkyChunksDebug.h"

#include <glm/common.hpp>

#include "game/world/WorldGenerator.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {
[[maybe_unused]] const bool c_ShowGuidesReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Game, SkyChunksDebug::s_ShowGuides);
}  // namespace

SkyChunksDebug::SkyChunksDebug() : m_Material(std::make_unique<Material>()) {
    m_Material->SetName("Sky Chunks Debug");
    m_Material->SetShader(MaterialShader::Unlit);
    m_Material->SetColor(Color::cyan);
}

// Defined here because unique_ptr needs the complete Material to delete it, and the header only
// declares the class.
SkyChunksDebug::~SkyChunksDebug() = default;

void SkyChunksDebug::Start() {
    if (!s_ShowGuides || WorldGenerator::Instance()) return;
    const Vector3 half = glm::abs(m_Size) * 0.5f;
    // Four edges along each axis, at the four corners of the other two.
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: for axis 0 they are 1 and 2. The two bits of
        // `corner` then pick the sign on each, so corner 1 is +u, −v.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vector3 position = m_Center;
            position[u] += (corner & 1 ? half[u] : -half[u]);
            position[v] += (corner & 2 ? half[v] : -half[v]);
            Vector3 scale(c_EdgeWidth);
            // One edge width longer than the side, so that edges meet in full corners: a side of 4
            // gives 4.12.
            scale[axis] = half[axis] * 2 + c_EdgeWidth;
            GameObject* edge = GameObject::Create("SkyRunEdge");
            edge->transform()->SetParent(transform(), false);
            edge->transform()->SetLocalPosition(position);
            edge->transform()->SetLocalScale(scale);
            edge->AddComponent<MeshRenderer>()->SetSharedMaterial(m_Material.get());
        }
    }
}

void SkyChunksDebug::Visit(Archive& archive) {
    archive.Field("m_Center", m_Center);
    archive.Field("m_Size", m_Size);
}

REGISTER_COMPONENT(SkyChunksDebug)
