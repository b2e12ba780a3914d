#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

/// Triangle geometry for mesh colliders, in the object's local space.
struct CollisionMesh {
    std::vector<Vector3> m_Vertices;
    /// Three vertex indices per triangle.
    std::vector<int> m_Indices;
    void Visit(Archive& archive);
};

/// A collider shaped by a mesh: its convex hull when convex, else the triangles themselves, which only
/// static colliders and kinematic bodies may use.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    const CollisionMesh& mesh() const { return m_Mesh; }
    void SetMesh(CollisionMesh mesh);
    bool convex() const { return m_Convex; }
    void SetConvex(bool convex);
    Bounds bounds() const override;
    void Visit(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    bool IsConvex() const override { return m_Convex; }

private:
    /// Logs and returns false when the indices do not describe triangles of the vertices.
    bool ValidTriangles() const;

    CollisionMesh m_Mesh;
    bool m_Convex = false;
    // The triangle tree is built once per mesh and shared by every scale of it; a new mesh replaces it only
    // when the shape is next made, after the old one has left the world.
    bool m_TreeDirty = true;
    std::vector<float> m_TreeVertices;
    std::vector<int> m_TreeIndices;
    std::unique_ptr<btTriangleIndexVertexArray> m_TreeMesh;
    std::unique_ptr<btBvhTriangleMeshShape> m_Tree;
};
