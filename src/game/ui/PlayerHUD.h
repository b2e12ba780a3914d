#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/racers/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Gradient.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Rect.h"

class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Label;

/// The world-space label that floats over a racer: its rank with a smaller ordinal suffix and, while its
/// fever can fire, a fever gauge. In a window the label is kept whole inside the race camera's picture, and the
/// labels of racers many places from the human racer fade and shrink so that the ones around it stay readable.
class PlayerHUD : public Component {
public:
    Ref<Canvas> m_WorldCanvas;
    /// The gauge's object and its fillable image.
    Ref<GameObject> m_FeverBar;
    Ref<Image> m_FeverBarFill;
    /// The gauge's colour by fill.
    Gradient m_ColorGradient;
    /// The rank.
    Ref<Label> m_Text;
    /// Optional: what sets the rank apart (the human racer's badge); shown only while a rank shows.
    Ref<GameObject> m_RankBadge;
    /// Size of the suffix relative to the number, as a fraction.
    float m_SuffixSizePercent = 0.5f;
    /// Where the label floats, relative to the racer's body; the racer's visual raises it over the parachute.
    Vector3 m_PositionOffset{0, 2, 0};
    /// The rank suffix in Japanese.
    std::string m_JapaneseSuffix;
    /// Places from the human racer's rank within which a label shows whole; the human racer's always does.
    int m_ReadableRankGap = 2;
    /// Further places over which a label fades and shrinks down to the least alpha and scale below.
    int m_FadeRankSpan = 3;
    float m_FarAlpha = 0.35f;
    float m_FarScale = 0.6f;

    /// The racer the label follows and whose ranks it shows; called by the racer at its creation. Empties the rank.
    void SetPlayer(PlayerController* player);
    PlayerController* target() const { return m_Target; }
    /// Shows the rank (1-based); texts are built once per rank.
    void SetRanks(int rank);
    /// The rank with the system language's suffix, the suffix smaller.
    std::string GetRankStr(int rank) const;
    /// Shows or hides the fever gauge with a short scale animation.
    void SetFeverBar(bool active);

    void Awake() override;
    void Start() override;
    /// Follows the racer's body in step with its rigid body and updates the gauge.
    void FixedUpdate() override;
    /// Once the camera has moved: pulls the label back inside the picture and fades far labels.
    void LateUpdate() override;
    /// The canvas's rectangle in the camera's picture, in pixels from the bottom left; none behind the camera.
    std::optional<Rect> PictureRect(const Camera& camera) const;
    void Visit(Archive& archive) override;

private:
    void UpdateFeverBar(const PlayerController& target);
    /// Where the racer's body and legs take the camera's picture, in pixels; none behind the camera.
    static std::optional<Rect> BodyPictureRect(const Camera& camera, const PlayerController& racer);
    /// Moves the label, at its depth, so that its canvas lies inside the camera's picture; true when it had to.
    bool KeepInsidePicture(const Camera& camera);
    /// Alpha and scale by the places between this racer and the human racer; least for a label pulled in from
    /// outside the picture or over the human racer's.
    void FadeFarLabels(const Camera& camera, const PlayerController& target, bool pulledIn);

    Ref<PlayerController> m_Target;
    bool m_LookAtCamera = false;
    /// The race camera; only the alternative cohort's labels turn to it.
    Ref<Camera> m_Camera;
    Ref<CanvasGroup> m_Group;
    Vector3 m_BaseScale{1, 1, 1};
    /// Entry r − 1 is the text of rank r; never shrinks.
    std::vector<std::string> m_RankStrs;
    bool m_FeverBarActive = false;
    Tween m_Tween;
    Subscription m_RankSubscription;
};
