#pragma once

/// The shape of a tween's progress over its duration. Numbered as tweening data commonly stores eases (Linear = 1),
/// so an ease kept as a number in an asset keeps its meaning. OutQuad is the default of every tween.
enum class Ease : int {
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress for linear progress t: exactly 0 at t ≤ 0 and exactly 1 at t ≥ 1, so a finished tween lands on its
/// end value; Back and Elastic eases leave [0, 1] in between. A number outside the enumeration eases linearly.
float EvaluateEase(Ease ease, float t);
