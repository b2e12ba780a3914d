#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/math/Types.h"

/// A vertex of a particle or trail quad.
struct EffectVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

/// The camera-facing quads of one particle system or trail, built anew for each camera every frame.
struct EffectQuads {
    std::vector<EffectVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Corners in turn around the quad: a and b take colour ca at texture row va, c and d cb at vb.
    void Add(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca, const Color& cb,
             float va, float vb) {
        const auto base = std::uint32_t(vertices.size());
        vertices.push_back({a, {0, va}, ca});
        vertices.push_back({b, {1, va}, ca});
        vertices.push_back({c, {1, vb}, cb});
        vertices.push_back({d, {0, vb}, cb});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};
