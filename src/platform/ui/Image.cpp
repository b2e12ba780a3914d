/*
 * Builds the triangles of a sprite or plain coloured rectangle, shown whole or in part.
 * PopulateMesh fits the rectangle to the sprite's proportions if asked, then emits one full quad,
 * a quad cut along one axis, or leaves a radial cut to PopulateRadial. Positions run with y up
 * while v runs down, so v is flipped wherever the two are paired. The fill settings matter only
 * when the type is Filled.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiMeshBuilder.h"

// The names follow the order of the enumerators; keep the two in step.
template <> struct EnumNames<Image::Type> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};
template <> struct EnumNames<Image::FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

void Image::SetFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

Sprite* Image::sprite() const { return m_Sprite; }

void Image::SetSprite(Sprite* sprite) { m_Sprite = sprite; }

void Image::Visit(Archive& archive) {
    Graphic::Visit(archive);
    archive.Field("m_Sprite", m_Sprite);
    archive.Field("m_Type", m_Type);
    archive.Field("m_FillMethod", m_FillMethod);
    archive.Field("m_FillOrigin", m_FillOrigin);
    archive.Field("m_FillAmount", m_FillAmount);
    archive.Field("m_FillClockwise", m_FillClockwise);
    archive.Field("m_PreserveAspect", m_PreserveAspect);
}

void Image::PopulateMesh(UiMeshBuilder& builder, const Rect& area) {
    const Sprite* shown = m_Sprite.get();
    const Texture2D* texture = shown ? shown->texture().get() : nullptr;
    Vector4 uv = shown ? shown->uv() : Vector4(0, 0, 1, 1);
    Rect rect = area;
    if (m_PreserveAspect && shown && rect.width > 0 && rect.height > 0) {
        float aspect = shown->aspect();
        // The rectangle is too wide for the sprite, so its height stays and the width shrinks
        // about the middle. A 200 by 100 area with aspect 1 becomes 100 by 100, moved 50 to the
        // right.
        if (rect.width / rect.height > aspect) {
            float width = rect.height * aspect;
            rect = {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
        } else {
            float height = rect.width / aspect;
            rect = {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
        }
    }
    const Color color = drawColor();
    // Visit hands the field to the archive without going through SetFillAmount, so the range is
    // enforced again here.
    float amount = m_Type == Type::Filled ? std::clamp(m_FillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0) return;
    // A full image looks the same for every fill method, so the switch below deals only with
    // amounts strictly between 0 and 1.
    if (amount >= 1) {
        builder.AddQuad(texture, rect.min(), rect.max(), uv, color);
        return;
    }
    switch (m_FillMethod) {
        case FillMethod::Horizontal: {
            float cut = rect.width * amount;
            // Texture and rectangle are cut by the same share, so the sprite is uncovered rather
            // than squeezed. At 0.25 from the right, a width of 200 shows its last 50 units with u
            // from 0.75 to 1. An origin other than right counts as left.
            float cutU = (uv.z - uv.x) * amount;
            if (m_FillOrigin == c_OriginRight)
                builder.AddQuad(texture, {rect.xMax() - cut, rect.y}, rect.max(), {uv.z - cutU, uv.y, uv.z, uv.w},
                                color);
            else
                builder.AddQuad(texture, rect.min(), {rect.x + cut, rect.yMax()}, {uv.x, uv.y, uv.x + cutU, uv.w},
                                color);
            return;
        }
        case FillMethod::Vertical: {
            float cut = rect.height * amount;
            // A fill from the bottom keeps the end of the v range: at 0.25, v from 0 to 1 is cut
            // to 0.75 to 1.
            float cutV = (uv.w - uv.y) * amount;  // v grows downwards
            if (m_FillOrigin == c_OriginTop)
                builder.AddQuad(texture, {rect.x, rect.yMax() - cut}, rect.max(), {uv.x, uv.y, uv.z, uv.y + cutV},
                                color);
            else
                builder.AddQuad(texture, rect.min(), {rect.xMax(), rect.y + cut}, {uv.x, uv.w - cutV, uv.z, uv.w},
                                color);
            return;
        }
        case FillMethod::Radial360:
            PopulateRadial(builder, rect, texture, uv, color);
            return;
    }
}

// The shown part is the rectangle cut by a sector from its centre: a fan through the point where the
// start ray leaves the rectangle, every corner the sweep passes, and the point where the end ray leaves.
void Image::PopulateRadial(UiMeshBuilder& builder, const Rect& rect, const Texture2D* texture, Vector4 uv,
                           const Color& color) const {
    const Vector2 center = rect.center();
    const Vector2 half = rect.size() * 0.5f;
    // An empty rectangle shows nothing, and its width or height would be a zero divisor in the
    // texture coordinates below.
    if (half.x <= 0 || half.y <= 0) return;
    static constexpr float c_OriginAngles[] = {-90, 0, 90, 180};  // bottom, right, top, left; degrees, y up
    // The clamp keeps an origin outside 0 to 3 from reading past the table.
    const float start = c_OriginAngles[std::clamp(m_FillOrigin, 0, 3)];
    const float direction = m_FillClockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * std::clamp(m_FillAmount, 0.0f, 1.0f);

    // The ray leaves through whichever side it meets first, hence the smaller distance. For half
    // sizes 100 and 50, a ray at 45 degrees gets about 141.4 and 70.7 and ends 50 right of and 50
    // above the centre. A ray nearly parallel to a side gets infinity for it, so the other side
    // decides.
    auto edgePoint = [&](float degrees) {
        Vector2 d(std::cos(degrees * Mathf::c_Deg2Rad), std::sin(degrees * Mathf::c_Deg2Rad));
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : Mathf::c_Infinity;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : Mathf::c_Infinity;
        return center + d * std::min(tx, ty);
    };
    std::vector<Vector2> corners{center, edgePoint(start)};
    // Corners in sweep order: their angle measured from the start along the sweep direction.
    const Vector2 rectCorners[] = {rect.min(), {rect.xMax(), rect.y}, rect.max(), {rect.x, rect.yMax()}};
    std::vector<std::pair<float, Vector2>> passed;
    for (const Vector2& corner : rectCorners) {
        float angle = std::atan2(corner.y - center.y, corner.x - center.x) * Mathf::c_Rad2Deg;
        // Clockwise from the bottom, the bottom left corner at -135 degrees lies 45 along the
        // sweep and the top left lies 135 along. At amount 0.25 the sweep is 90, so only the first
        // is passed. The strict comparisons leave out a corner lying right on the end ray, which
        // edgePoint supplies anyway.
        float along = Mathf::Repeat((angle - start) * direction, 360.0f);
        if (along > 0 && along < sweep) passed.emplace_back(along, corner);
    }
    // The corners were listed counter-clockwise from the bottom left, while the sweep may start at
    // another side or turn the other way; unsorted, the outline could cross itself.
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : passed) corners.push_back(entry.second);
    corners.push_back(edgePoint(start + direction * sweep));

    std::vector<Vector2> uvs;
    uvs.reserve(corners.size());
    for (const Vector2& corner : corners) {
        float u = (corner.x - rect.x) / rect.width;
        float v = (corner.y - rect.y) / rect.height;
        // The bottom of the rectangle, v = 0 here, takes uv.w and the top takes uv.y.
        uvs.push_back({uv.x + (uv.z - uv.x) * u, uv.w + (uv.y - uv.w) * v});
    }
    builder.AddPolygon(texture, corners, uvs, color);
}

REGISTER_COMPONENT(Image)
