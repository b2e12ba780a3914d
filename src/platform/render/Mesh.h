#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/math/Bounds.h"
#include "platform/math/Types.h"

/// A run of a mesh's indices drawn with one material: sub-mesh i takes the renderer's material slot i.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// One corner of a mesh triangle.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// The built-in shapes, all centred on the origin: a 1 m cube, a 1 m sphere, a cylinder and a
/// capsule 2 m tall and 1 m wide along Y, a 10 m plane facing +Y, a 1 m quad facing −Z, and a 1 m
/// wedge whose slope rises towards +Z.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad, Wedge };
template <> struct EnumNames<PrimitiveType> {
    static constexpr std::array<std::string_view, 7> names{"Sphere", "Capsule", "Cylinder", "Cube",
                                                           "Plane",  "Quad",    "Wedge"};
};

/// Triangles with normals and texture coordinates. A triangle's front is the side from which its
/// corners run clockwise; its normal, cross(b − a, c − a), points out of that side.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : m_Name(std::move(name)) {}

    const std::string& name() const { return m_Name; }
    const std::vector<MeshVertex>& vertices() const { return m_Vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_Indices; }
    const std::vector<SubMesh>& subMeshes() const { return m_SubMeshes; }
    /// The box around every vertex, in the mesh's own space.
    const Bounds& bounds() const { return m_Bounds; }
    /// Whether the three corners of every triangle share one normal, so each triangle is lit evenly.
    bool flatFaces() const { return m_FlatFaces; }
    /// Unique to each SetData of every mesh, so the renderer knows to upload the mesh again.
    std::uint64_t version() const { return m_Version; }

    /// Replaces the triangles; indices are three per triangle into `vertices`. Without sub-meshes the
    /// whole mesh is one.
    void SetData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
                 std::vector<SubMesh> subMeshes = {});

    /// A version with fewer triangles that looks the same drawn under `belowPixels` across, with maybe a
    /// coarser one of its own; most meshes have none.
    void SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels);
    /// The coarsest version that looks the same as this mesh drawn `pixelsAcross` wide on the screen.
    const Mesh& DetailFor(float pixelsAcross) const;

    /// The shared mesh of a built-in shape, made on first use and never changed.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

private:
    std::string m_Name;
    std::vector<MeshVertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
    std::vector<SubMesh> m_SubMeshes;
    Bounds m_Bounds;
    bool m_FlatFaces = true;
    std::uint64_t m_Version = 0;
    std::shared_ptr<const Mesh> m_Coarser;
    float m_CoarserBelow = 0.f;
};
