/*
 * Makes a Bullet shape from mesh data in one of two ways: a convex hull of the scaled vertices,
 * built anew on each call, or an unscaled triangle tree wrapped with the requested scale. Bullet
 * reads the tree's vertices and indices in place, so the member copies must live as long as the
 * tree, and the tree as long as its wrappers. New mesh data only sets m_TreeDirty; CreateShape
 * does the rebuilding.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/Archive.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletSupport.h"

namespace {
// Hulls are rounded outwards by their margin; keep it near the contact distance.
constexpr float c_HullMargin = 0.01f;
}  // namespace

void CollisionMesh::Visit(Archive& archive) {
    archive.Field("m_Vertices", m_Vertices);
    archive.Field("m_Indices", m_Indices);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(CollisionMesh mesh) {
    m_Mesh = std::move(mesh);
    m_TreeDirty = true;
    ShapeChanged();
}

// The tree depends on the mesh alone, so switching back to triangles can reuse it.
void MeshCollider::SetConvex(bool convex) {
    if (m_Convex == convex) return;
    m_Convex = convex;
    ShapeChanged();
}

Bounds MeshCollider::bounds() const {
    if (m_Mesh.m_Vertices.empty()) return Bounds(WorldCenter(), Vector3(0));
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // Starting at the first vertex with zero size keeps the world origin out of the box unless the
    // mesh reaches it.
    Bounds box(Vector3(toWorld * Vector4(m_Center + m_Mesh.m_Vertices[0], 1)), Vector3(0));
    for (const Vector3& vertex : m_Mesh.m_Vertices) box.Encapsulate(Vector3(toWorld * Vector4(m_Center + vertex, 1)));
    return box;
}

bool MeshCollider::ValidTriangles() const {
    const std::string where = "MeshCollider on '" + name() + "': ";
    if (m_Mesh.m_Indices.empty() || m_Mesh.m_Indices.size() % 3 != 0) {
        Debug::LogError(
            where + "m_Indices must hold three indices per triangle, got " + std::to_string(m_Mesh.m_Indices.size()),
            this);
        return false;
    }
    // Bullet uses the indices without checking them, so each must name an existing vertex: with 4
    // vertices, 3 passes and 4 is refused.
    for (size_t i = 0; i < m_Mesh.m_Indices.size(); ++i)
        if (m_Mesh.m_Indices[i] < 0 || size_t(m_Mesh.m_Indices[i]) >= m_Mesh.m_Vertices.size()) {
            Debug::LogError(where + "m_Indices[" + std::to_string(i) + "] = " + std::to_string(m_Mesh.m_Indices[i]) +
                                " is not one of the " + std::to_string(m_Mesh.m_Vertices.size()) + " vertices",
                            this);
            return false;
        }
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) {
    if (m_Convex) {
        if (m_Mesh.m_Vertices.empty()) {
            Debug::LogError("MeshCollider on '" + name() + "': a convex mesh needs vertices", this);
            return nullptr;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which recalcLocalAabb then does once for
        // all points.
        for (const Vector3& vertex : m_Mesh.m_Vertices) hull->addPoint(ToBullet(vertex * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(c_HullMargin);
        return hull;
    }
    if (!m_Tree || m_TreeDirty) {
        if (!ValidTriangles()) return nullptr;
        // Cleared only after the triangles pass, so a bad mesh is checked again on the next call
        // rather than served by the old tree.
        m_TreeDirty = false;
        // An earlier tree still points into these arrays, so no shape made from it may be in use
        // from here on.
        m_TreeVertices.clear();
        for (const Vector3& vertex : m_Mesh.m_Vertices)
            m_TreeVertices.insert(m_TreeVertices.end(), {vertex.x, vertex.y, vertex.z});
        m_TreeIndices = m_Mesh.m_Indices;
        m_TreeMesh = std::make_unique<btTriangleIndexVertexArray>(int(m_TreeIndices.size() / 3), m_TreeIndices.data(),
                                                                  int(3 * sizeof(int)), int(m_Mesh.m_Vertices.size()),
                                                                  m_TreeVertices.data(), int(3 * sizeof(float)));
        m_Tree = std::make_unique<btBvhTriangleMeshShape>(m_TreeMesh.get(), true);
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(m_Tree.get(), ToBullet(scale));
}

void MeshCollider::Visit(Archive& archive) {
    Collider::Visit(archive);
    archive.Field("m_Convex", m_Convex);
    archive.Field("m_Mesh", m_Mesh);
    // Visiting m_Mesh bypasses SetMesh, and Collider::Visit marks only the shape, so the tree
    // needs its own flag.
    m_TreeDirty = true;
}

REGISTER_COMPONENT(MeshCollider)
