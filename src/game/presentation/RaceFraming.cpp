#include "game/presentation/RaceFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"

bool ViewPlacement::InView() const {
    return inFront && screen.x >= 0 && screen.x <= 1 && screen.y >= 0 && screen.y <= 1;
}

bool ViewPlacement::InSafeArea() const {
    return inFront && screen.x >= c_SafeAreaMargin.x && screen.x <= 1 - c_SafeAreaMargin.x &&
           screen.y >= c_SafeAreaMargin.y && screen.y <= 1 - c_SafeAreaMargin.y;
}

float ViewPlacement::EdgeDistance(float aspect) const {
    if (!inFront) return -1;
    // Vertical distances are measured in widths too, so that every edge counts alike.
    const float horizontal = std::min(screen.x, 1 - screen.x);
    const float vertical = std::min(screen.y, 1 - screen.y) / aspect;
    return std::min(horizontal, vertical);
}

ViewPlacement PlaceInView(const Camera& camera, const Vector3& world) {
    const Vector3 pixels = camera.WorldToScreenPoint(world);
    ViewPlacement placement;
    placement.inFront = pixels.z > camera.nearClipPlane() && pixels.z < camera.farClipPlane();
    placement.screen = {pixels.x / float(Screen::width()), pixels.y / float(Screen::height())};
    return placement;
}

namespace {
// Metres by which the framed points' ranges for the camera's axis may miss one another and still count as meeting.
constexpr float c_MeetTolerance = 0.01f;

/// A point as the camera sees it: metres right of its axis and in front of it, and the share of the picture's
/// half-extent it must lie within.
struct Seen {
    float right = 0, up = 0, depth = 0, share = 1;
};

/// The extra back-off after which both points fit the picture's width side by side: both lie within their shares of
/// the half-width at their depths once |right a − right b| ≤ tan(half width) × (share a × (depth a + back) +
/// share b × (depth b + back)).
float BackOffForPair(const Seen& a, const Seen& b, float tanHalfWidth) {
    return (std::abs(a.right - b.right) / tanHalfWidth - a.share * a.depth - b.share * b.depth) / (a.share + b.share);
}

/// The extra back-off after which the rival's height off the axis fits the picture.
float BackOffForHeight(const Seen& rival, float tanHalfHeight) {
    return std::abs(rival.up) / (tanHalfHeight * rival.share) - rival.depth;
}
}  // namespace

FramingPose FrameRivals(const Camera& camera, const FramingPose& current, const Vector3& human,
                        const std::vector<Vector3>& rivals, const FramingRule& rule) {
    const Transform* view = camera.transform();
    const Quaternion toView = Quat::Inverse(view->rotation());
    const float tanHalfHeight = std::tan(camera.fieldOfView() * Mathf::c_Deg2Rad * 0.5f);
    const float tanHalfWidth = tanHalfHeight * camera.aspect();
    auto see = [&](const Vector3& world, float share) {
        const Vector3 local = toView * (world - view->position());
        return Seen{local.x, local.y, local.z, share};
    };
    const Seen seenHuman = see(human, rule.humanShare);

    // Each rival on its own with the human racer, easiest first; a set of them fits once every pair of the set
    // does, intervals on a line meeting as soon as they meet two by two.
    std::vector<std::pair<float, Seen>> candidates;
    candidates.reserve(rivals.size());
    for (const Vector3& rival : rivals) {
        const Seen seen = see(rival, rule.rivalShare);
        candidates.emplace_back(
            std::max(BackOffForPair(seenHuman, seen, tanHalfWidth), BackOffForHeight(seen, tanHalfHeight)), seen);
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FramingPose pose;
    for (size_t count = std::min(candidates.size(), size_t(std::max(rule.rivals, 0))); count > 0; --count) {
        float extra = candidates[count - 1].first;
        for (size_t i = 0; i < count; ++i)
            for (size_t j = i + 1; j < count; ++j)
                extra = std::max(extra, BackOffForPair(candidates[i].second, candidates[j].second, tanHalfWidth));
        const float back = std::max(current.back + extra, 0.f);
        if (back > (count > 1 ? rule.maxBackForMore : rule.maxBack)) continue;
        // Where the camera's axis may go so that every framed point keeps to its share, relative to where it is now.
        const float added = back - current.back;
        float lowest = -std::numeric_limits<float>::infinity(), highest = std::numeric_limits<float>::infinity();
        auto keep = [&](const Seen& seen) {
            const float reach = tanHalfWidth * seen.share * std::max(seen.depth + added, 0.f);
            lowest = std::max(lowest, seen.right - reach);
            highest = std::min(highest, seen.right + reach);
        };
        keep(seenHuman);
        for (size_t i = 0; i < count; ++i) keep(candidates[i].second);
        // At the least back-off the shares just meet: rounding may leave them a hair apart.
        if (lowest > highest + c_MeetTolerance) continue;
        pose.back = back;
        pose.lean =
            current.lean + (lowest > highest ? (lowest + highest) / 2 : std::clamp(-current.lean, lowest, highest));
        return pose;
    }
    return pose;
}

void RaceFraming::Sample(const Camera& camera, const PlayerController& human,
                         const std::vector<Ref<PlayerController>>& field) {
    const Transform* body = human.m_Body;
    if (!body) return;
    const ViewPlacement placement = PlaceInView(camera, body->position());
    const float edge = placement.EdgeDistance(camera.aspect());
    m_MinEdge = m_Frames == 0 ? edge : std::min(m_MinEdge, edge);
    ++m_Frames;
    if (placement.InSafeArea()) ++m_HumanInSafeArea;
    for (const Ref<PlayerController>& entry : field) {
        const PlayerController* racer = entry;
        if (!racer || racer == &human || racer->IsDead || !racer->gameObject()->activeInHierarchy()) continue;
        if (const Transform* other = racer->m_Body; other && PlaceInView(camera, other->position()).InView())
            ++m_OpponentsInView;
    }
}

float RaceFraming::HumanInView() const { return m_Frames ? float(m_HumanInSafeArea) / float(m_Frames) : 0; }
float RaceFraming::MinEdge() const { return m_MinEdge; }
float RaceFraming::OpponentsInView() const { return m_Frames ? float(m_OpponentsInView) / float(m_Frames) : 0; }
