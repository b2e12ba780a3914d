/*
 * Turns vertex and index lists into meshes and builds the built-in shapes on demand. A builder
 * gathers the corners and triangles of one shape, then hands them to SetData, which derives the
 * bounds, the flat-face flag and a fresh version. Round shapes are built at several detail levels,
 * linked from finest to coarsest, and DetailFor walks that chain by size on the screen. Primitive
 * keeps each finished shape in a static table, so callers asking for the same type share one mesh.
 */
#include "platform/render/Mesh.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/math/Mathf.h"

void Mesh::SetData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
                   std::vector<SubMesh> subMeshes) {
    // One counter serves all meshes, so two meshes never get the same version; it is raised before
    // use, which leaves 0 to meshes that never had data set.
    static std::uint64_t s_LastVersion = 0;
    m_Vertices = std::move(vertices);
    m_Indices = std::move(indices);
    // Must come after the indices are moved in, because the default run counts the member: 36
    // indices without sub-meshes become the single run {0, 36}.
    m_SubMeshes = subMeshes.empty() ? std::vector<SubMesh>{{0, std::uint32_t(m_Indices.size())}} : std::move(subMeshes);
    m_Bounds = {};
    if (!m_Vertices.empty()) {
        // Starts from a real vertex instead of zero, so a mesh lying away from the origin does not
        // get a box stretched to reach it; without vertices the bounds stay at their default.
        Vector3 low = m_Vertices[0].position, high = low;
        for (const MeshVertex& vertex : m_Vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        m_Bounds.SetMinMax(low, high);
    }
    // Holds until a triangle with differing normals is found, so an empty mesh counts as flat. The
    // comparison is exact, and every index must be below the vertex count.
    m_FlatFaces = true;
    for (size_t i = 0; i + 2 < m_Indices.size() && m_FlatFaces; i += 3) {
        const Vector3& normal = m_Vertices[m_Indices[i]].normal;
        m_FlatFaces = m_Vertices[m_Indices[i + 1]].normal == normal && m_Vertices[m_Indices[i + 2]].normal == normal;
    }
    m_Version = ++s_LastVersion;
}

namespace {

// Collects one shape from parts. Each part appends its own vertices and offsets its indices by the
// count before it, so faces that meet at an edge keep separate normals and texture coordinates.
class MeshBuilder {
public:
    /// A flat four-cornered face from `corner` along `right` and `up` as seen from its front; it faces
    /// cross(up, right) and its texture runs along `right` (u) and `up` (v).
    void Quad(const Vector3& corner, const Vector3& right, const Vector3& up) {
        Vector3 normal = glm::normalize(glm::cross(up, right));
        auto base = std::uint32_t(m_Vertices.size());
        m_Vertices.push_back({corner, normal, {0, 0}});
        m_Vertices.push_back({corner + right, normal, {1, 0}});
        m_Vertices.push_back({corner + right + up, normal, {1, 1}});
        m_Vertices.push_back({corner + up, normal, {0, 1}});
        // Both triangles are wound to agree with the stored normal: for the first, cross(right +
        // up, right) equals cross(up, right).
        m_Indices.insert(m_Indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }

    // The order of the corners alone decides which way the triangle faces, since the normal is
    // computed from it.
    void FlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
        Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
        auto base = std::uint32_t(m_Vertices.size());
        m_Vertices.push_back({a, normal, {0, 0}});
        m_Vertices.push_back({b, normal, {1, 0}});
        m_Vertices.push_back({c, normal, {0, 1}});
        m_Indices.insert(m_Indices.end(), {base, base + 1, base + 2});
    }

    /// A surface of revolution about Y through the profile points (radius, height) with their
    /// outward normals in the (radius, height) plane.
    void Lathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments) {
        auto base = std::uint32_t(m_Vertices.size());
        // One vertex more than there are segments: the last lies where the first does but has u =
        // 1 instead of 0, so the texture does not run backwards across the closing strip.
        auto ring = std::uint32_t(segments + 1);
        for (size_t p = 0; p < profile.size(); ++p)
            for (int s = 0; s <= segments; ++s) {
                float angle = 2.f * Mathf::c_PI * float(s) / float(segments);
                Vector3 around(std::sin(angle), 0.f, std::cos(angle));
                Vector3 position = around * profile[p].x + Vector3(0, profile[p].y, 0);
                Vector3 normal = glm::normalize(around * normals[p].x + Vector3(0, normals[p].y, 0));
                // Spaced by the point's place in the profile, not by its height; the profile needs
                // at least two points or this divides by zero.
                float v = float(p) / float(profile.size() - 1);
                m_Vertices.push_back({position, normal, {float(s) / float(segments), v}});
            }
        for (std::uint32_t p = 0; p + 1 < profile.size(); ++p)
            for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
                // Here a and b are neighbours on one ring, c and d those above them on the next.
                // With base 0 and 24 segments (ring 25), p = 1 and s = 2 give 27, 28, 52 and 53.
                std::uint32_t a = base + p * ring + s, b = a + 1, c = a + ring, d = c + 1;
                Oriented(a, c, d);
                Oriented(a, d, b);
            }
    }

    /// A flat disc at height y facing up (+1) or down (−1).
    void Disc(float radius, float y, float facing, int segments) {
        auto centre = std::uint32_t(m_Vertices.size());
        Vector3 normal(0, facing, 0);
        m_Vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.f * Mathf::c_PI * float(s) / float(segments);
            Vector3 position(std::sin(angle) * radius, y, std::cos(angle) * radius);
            m_Vertices.push_back({position, normal, {0.5f + std::sin(angle) * 0.5f, 0.5f + std::cos(angle) * 0.5f}});
        }
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) Oriented(centre, centre + 1 + s, centre + 2 + s);
    }

    // Moves the collected data out, so a builder makes one mesh and is finished with after this
    // call.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetData(std::move(m_Vertices), std::move(m_Indices));
        return mesh;
    }

private:
    /// Adds the triangle wound so that its front faces the way its corners' normals point.
    void Oriented(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 &pa = m_Vertices[a].position, &pb = m_Vertices[b].position, &pc = m_Vertices[c].position;
        Vector3 face = glm::cross(pb - pa, pc - pa);
        Vector3 normal = m_Vertices[a].normal + m_Vertices[b].normal + m_Vertices[c].normal;
        // A negative dot product means the winding faces against the normals, and swapping two
        // corners reverses it. Disc lists its triangles facing up, so the lower cap's are the ones
        // swapped.
        if (glm::dot(face, normal) < 0.f) std::swap(b, c);
        m_Indices.insert(m_Indices.end(), {a, b, c});
    }

    std::vector<MeshVertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
};

/// Round shapes' detail levels, finest first: segments around the axis (half as many rings over the poles,
/// so both make the same error) and the size in pixels across below which the level shows no difference
/// from the finer one, its silhouette off by under half a pixel: r (1 - cos(pi / segments)) < 0.5.
struct RoundDetail {
    // A multiple of 4, since MakeRound divides it into quarter circles.
    int segments;
    float belowPixels;
};
// For 12 segments 1 - cos(pi / 12) is about 0.034, which allows a radius of 14.7 pixels, so 29
// across; for 8 it is about 0.076, giving 13. The first limit is never read, as no level is finer.
constexpr RoundDetail c_RoundDetails[] = {{24, 0.f}, {12, 29.f}, {8, 13.f}};

// Each face starts at its lower left corner as seen from outside, so `right` flips between
// opposite sides: the front uses −x, and cross(y, −x) gives +Z.
std::shared_ptr<const Mesh> MakeCube() {
    MeshBuilder b;
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const Vector3 h(-0.5f, -0.5f, -0.5f);
    b.Quad(h, x, y);                             // back (−Z)
    b.Quad(Vector3(0.5f, -0.5f, 0.5f), -x, y);   // front (+Z)
    b.Quad(Vector3(-0.5f, -0.5f, 0.5f), -z, y);  // left (−X)
    b.Quad(Vector3(0.5f, -0.5f, -0.5f), z, y);   // right (+X)
    b.Quad(Vector3(-0.5f, -0.5f, 0.5f), x, -z);  // bottom (−Y)
    b.Quad(Vector3(-0.5f, 0.5f, -0.5f), x, z);   // top (+Y)
    return b.Finish("Cube");
}

std::shared_ptr<const Mesh> MakeWedge() {
    MeshBuilder b;
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    b.Quad(Vector3(-0.5f, -0.5f, 0.5f), x, -z);                                        // bottom
    b.Quad(Vector3(0.5f, -0.5f, 0.5f), -x, y);                                         // tall back at +Z
    b.Quad(Vector3(-0.5f, -0.5f, -0.5f), x, y + z);                                    // slope
    b.FlatTriangle({-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f});  // left side
    b.FlatTriangle({0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f});     // right side
    return b.Finish("Wedge");
}

std::shared_ptr<Mesh> MakeRound(PrimitiveType type, int segments) {
    MeshBuilder b;
    std::vector<Vector2> profile, normals;
    const int quarterRings = segments / 4;
    auto arc = [&](float centreY, float from, float to) {
        // Quarter or half circles of radius 0.5 about (0, centreY), angles from the −Y axis.
        for (int i = 0; i <= quarterRings; ++i) {
            float angle = from + (to - from) * float(i) / float(quarterRings);
            // Angle 0 points to the bottom (0, −1), pi / 2 sideways (1, 0) and pi to the top (0,
            // 1), so profiles run upwards. The unit direction is also the outward normal.
            Vector2 direction(std::sin(angle), -std::cos(angle));
            profile.push_back(Vector2(0, centreY) + direction * 0.5f);
            normals.push_back(direction);
        }
    };
    switch (type) {
        case PrimitiveType::Sphere:
            arc(0.f, 0.f, Mathf::c_PI / 2.f);
            // Both arcs contain the equator; dropping it once avoids a strip of zero height. With
            // 24 segments this leaves 7 + 7 − 1 = 13 rings.
            profile.pop_back(), normals.pop_back();
            arc(0.f, Mathf::c_PI / 2.f, Mathf::c_PI);
            b.Lathe(profile, normals, segments);
            return b.Finish("Sphere");
        case PrimitiveType::Capsule:
            // The two arcs end and start at different heights, −0.5 and 0.5, so both equators stay
            // and the strip between them becomes the straight side.
            arc(-0.5f, 0.f, Mathf::c_PI / 2.f);
            arc(0.5f, Mathf::c_PI / 2.f, Mathf::c_PI);
            b.Lathe(profile, normals, segments);
            return b.Finish("Capsule");
        default:
            b.Lathe({{0.5f, -1.f}, {0.5f, 1.f}}, {{1, 0}, {1, 0}}, segments);
            b.Disc(0.5f, 1.f, 1.f, segments);
            b.Disc(0.5f, -1.f, -1.f, segments);
            return b.Finish("Cylinder");
    }
}

/// The finest level of a round shape, each level holding the next coarser one.
std::shared_ptr<const Mesh> MakeRoundWithDetails(PrimitiveType type) {
    std::shared_ptr<Mesh> coarser;
    // Runs from coarsest to finest, because each mesh takes over the one built before it. The
    // limit comes from the coarser level's entry: 24 segments give way to 12 below 29 pixels, and
    // 12 to 8 below 13.
    for (size_t level = std::size(c_RoundDetails); level-- > 0;) {
        std::shared_ptr<Mesh> mesh = MakeRound(type, c_RoundDetails[level].segments);
        if (coarser) mesh->SetCoarser(std::move(coarser), c_RoundDetails[level + 1].belowPixels);
        coarser = std::move(mesh);
    }
    return coarser;
}

std::shared_ptr<const Mesh> Make(PrimitiveType type) {
    MeshBuilder b;
    switch (type) {
        case PrimitiveType::Cube:
            return MakeCube();
        case PrimitiveType::Wedge:
            return MakeWedge();
        case PrimitiveType::Plane:
            b.Quad(Vector3(-5, 0, -5), Vector3(10, 0, 0), Vector3(0, 0, 10));
            return b.Finish("Plane");
        case PrimitiveType::Quad:
            b.Quad(Vector3(-0.5f, -0.5f, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
            return b.Finish("Quad");
        // Sphere, Capsule and Cylinder end up here; a new type without a case of its own would be
        // built as a cylinder.
        default:
            return MakeRoundWithDetails(type);
    }
}

}  // namespace

void Mesh::SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels) {
    m_Coarser = std::move(coarser);
    m_CoarserBelow = belowPixels;
}

// Stops at the first limit not met, so limits must fall along the chain. At 20 pixels a sphere
// passes 29 but not 13 and yields the 12-segment mesh. The result is owned by the chain, not by
// the caller.
const Mesh& Mesh::DetailFor(float pixelsAcross) const {
    const Mesh* mesh = this;
    while (mesh->m_Coarser && pixelsAcross < mesh->m_CoarserBelow) mesh = mesh->m_Coarser.get();
    return *mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, EnumNames<PrimitiveType>::names.size()> s_Meshes;
    // The enum value is the index, so the names list that sizes the table must cover every type.
    auto& mesh = s_Meshes[size_t(type)];
    if (!mesh) mesh = Make(type);
    return mesh;
}
