#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

/// What a renderer draws, so the drawing code need not look at its type.
enum class RendererKind { Mesh, Particles, Trail };

/// Base of everything drawn in the world. While its object is active and it is enabled it takes part
/// in visibility: when it enters or leaves the view of every camera, each component of its object
/// receives OnBecameVisible / OnBecameInvisible (after LateUpdate, in headless runs too).
class Renderer : public Component {
public:
    /// One shared material per slot (sub-mesh); the first is the one most renderers use.
    std::vector<Ref<Material>> m_Materials;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    virtual RendererKind kind() const = 0;
    /// The world-space box around what it draws.
    virtual Bounds bounds() const = 0;

    /// Seen by at least one camera in the last visibility pass.
    bool isVisible() const { return m_Visible; }

    /// The first shared material, or null.
    Material* sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0].get(); }
    void SetSharedMaterial(Material* material);
    /// Materials are borrowed: they must outlive their use here (assets live until UnloadAll).
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    /// This renderer's own copy of its first material, made on first use, so that changing it
    /// recolours only this renderer.
    Material* material();

private:
    friend class RenderWorld;
    std::unique_ptr<Material> m_OwnMaterial;
    bool m_Visible = false;
};

/// Draws a mesh (one of the built-in shapes, or one the program made) with its materials.
class MeshRenderer final : public Renderer {
public:
    PrimitiveType m_Mesh = PrimitiveType::Cube;

    void Visit(Archive& archive) override;
    RendererKind kind() const override { return RendererKind::Mesh; }
    Bounds bounds() const override;

    const Mesh& mesh() const;
    /// Replaces the built-in shape with a mesh of the program's own; null returns to `m_Mesh`.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// Object-to-world matrix, cached until the transform moves.
    const Matrix4x4& localToWorld() const;

private:
    void Refresh() const;
    std::shared_ptr<const Mesh> m_CustomMesh;
    mutable std::shared_ptr<const Mesh> m_Resolved;
    mutable PrimitiveType m_ResolvedType = PrimitiveType::Cube;
    mutable Matrix4x4 m_Matrix{1.f};
    mutable Bounds m_Bounds;
    mutable std::uint32_t m_MatrixVersion = ~0u;
    mutable std::uint64_t m_MeshVersion = ~0ull;
};
