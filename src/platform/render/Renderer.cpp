/*
 * Renderers enter the RenderWorld when enabled and leave it when disabled, carrying the materials
 * they draw with. MeshRenderer derives its mesh, matrix and world box lazily: its const getters
 * call Refresh() first, which compares version numbers and recomputes only what is stale. A change
 * to the transform or mesh therefore costs nothing until someone asks.
 */
#include "platform/render/Renderer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(MeshRenderer)

void Renderer::Visit(Archive& archive) { archive.Field("m_Materials", m_Materials); }

void Renderer::OnEnable() { Engine::Get().System<RenderWorld>().Add(this); }

void Renderer::OnDisable() { Engine::Get().System<RenderWorld>().Remove(this); }

void Renderer::SetSharedMaterial(Material* material) {
    if (m_Materials.empty())
        m_Materials.emplace_back(material);
    else
        m_Materials[0] = material;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> materials;
    materials.reserve(m_Materials.size());
    for (const Ref<Material>& material : m_Materials) materials.push_back(material.get());
    return materials;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    m_Materials.assign(materials.begin(), materials.end());
}

// The copy is reused only while slot 0 still points at it. After SetSharedMaterial puts another
// material there, the next call copies that one and frees the previous copy, so don't keep the
// returned pointer across such a change.
Material* Renderer::material() {
    Material* shared = sharedMaterial();
    if (m_OwnMaterial && shared == m_OwnMaterial.get()) return shared;
    auto own = std::make_unique<Material>();
    if (shared) {
        own->SetName(shared->name() + " (Instance)");
        own->SetShader(shared->shader());
        own->CopyPropertiesFromMaterial(*shared);
    }
    m_OwnMaterial = std::move(own);
    SetSharedMaterial(m_OwnMaterial.get());
    return m_OwnMaterial.get();
}

void MeshRenderer::Visit(Archive& archive) {
    Renderer::Visit(archive);
    archive.Field("m_Mesh", m_Mesh);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    m_CustomMesh = std::move(mesh);
    // Refresh() compares only the built-in type, so it would not notice a swapped custom mesh
    // without this reset.
    m_Resolved.reset();
}

void MeshRenderer::Refresh() const {
    if (!m_Resolved || (!m_CustomMesh && m_ResolvedType != m_Mesh)) {
        m_Resolved = m_CustomMesh ? m_CustomMesh : Mesh::Primitive(m_Mesh);
        m_ResolvedType = m_Mesh;
        // Two meshes can share a version number; this value forces the box to be recomputed for
        // the new one.
        m_MeshVersion = ~0ull;
    }
    std::uint32_t version = transform()->worldVersion();
    if (version != m_MatrixVersion || m_Resolved->version() != m_MeshVersion) {
        m_Matrix = transform()->localToWorldMatrix();
        m_Bounds = m_Resolved->bounds().Transformed(m_Matrix);
        m_MatrixVersion = version;
        m_MeshVersion = m_Resolved->version();
    }
}

const Mesh& MeshRenderer::mesh() const {
    Refresh();
    return *m_Resolved;
}

const Matrix4x4& MeshRenderer::localToWorld() const {
    Refresh();
    return m_Matrix;
}

Bounds MeshRenderer::bounds() const {
    Refresh();
    return m_Bounds;
}
