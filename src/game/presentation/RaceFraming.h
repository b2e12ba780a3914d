#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Types.h"

class Camera;
class PlayerController;

/// Where a world point lands in a camera's picture, in fractions of the picture: x from the left, y from the
/// bottom. The safe area is the part of the picture a player reads without looking for it: the central 80 % of
/// its width and 10–90 % of its height.
struct ViewPlacement {
    /// The point lies in front of the camera, within its far plane.
    bool inFront = false;
    Vector2 screen{0, 0};
    /// In front and inside the picture.
    bool InView() const;
    bool InSafeArea() const;
    /// Distance to the nearest edge of the picture as a fraction of its width; negative outside it, −1 behind.
    float EdgeDistance(float aspect) const;
};

/// The share of the picture's width and height kept free on each side of the safe area.
inline constexpr Vector2 c_SafeAreaMargin{0.1f, 0.1f};

/// Where the point lands in the camera's picture, through the camera's own projection and the screen's size.
ViewPlacement PlaceInView(const Camera& camera, const Vector3& world);

/// How a chase camera frames the human racer with the rivals nearest to be shown.
struct FramingRule {
    /// Share of the picture's half-width the human racer is kept within.
    float humanShare = 0.7f;
    /// Share of the picture's half-width and half-height a framed rival is brought within.
    float rivalShare = 0.85f;
    /// Rivals to bring into the picture; fewer when more are out of reach.
    int rivals = 2;
    /// Metres the camera may stand back along its view from its chase pose to show one rival.
    float maxBack = 20;
    /// Metres it may stand back to show more than one: less, so that the human racer stays large.
    float maxBackForMore = 10;
};

/// Where the camera should stand relative to its chase pose: `lean` metres along its right axis and `back` metres
/// back along its view.
struct FramingPose {
    float lean = 0;
    float back = 0;
};

/// The pose closest to the chase pose (no lean, no back-off) that keeps the human racer within the rule's share and
/// brings as many of the easiest rivals to show into the picture as the rule asks and the back-off reaches; the chase
/// pose when none is in reach. `current` is where the camera now stands relative to its chase pose; the points are in
/// the world, seen through the camera's present pose and projection.
FramingPose FrameRivals(const Camera& camera, const FramingPose& current, const Vector3& human,
                        const std::vector<Vector3>& rivals, const FramingRule& rule);

/// Sums up, frame by frame, how the race camera shows the human racer and the field around it.
class RaceFraming {
public:
    /// Samples one frame: where the human racer's body lands and how many other active, living racers are in view.
    void Sample(const Camera& camera, const PlayerController& human, const std::vector<Ref<PlayerController>>& field);

    int Frames() const { return m_Frames; }
    /// Share of the sampled frames with the human racer's body inside the safe area; 0 before any.
    float HumanInView() const;
    /// The smallest distance of the human racer's body to the picture's edge, as a fraction of its width; 0 before
    /// any frame.
    float MinEdge() const;
    /// Mean number of other racers in view; 0 before any frame.
    float OpponentsInView() const;

private:
    int m_Frames = 0;
    int m_HumanInSafeArea = 0;
    float m_MinEdge = 0;
    long m_OpponentsInView = 0;
};
