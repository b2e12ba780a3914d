#pragma once
#include <string>
#include <vector>

#include "game/racers/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"

class Camera;
class Canvas;
class GameObject;
class Image;
class Label;

/// The world-space label that floats over a racer: its rank with a smaller ordinal suffix and, while its
/// fever can fire, a fever gauge.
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
    /// Size of the suffix relative to the number, as a fraction.
    float m_SuffixSizePercent = 0.5f;
    /// Where the label floats, relative to the racer's body; the racer's visual raises it over the parachute.
    Vector3 m_PositionOffset{0, 2, 0};
    /// The rank suffix in Japanese.
    std::string m_JapaneseSuffix;

    /// The racer the label follows; called by the racer at its creation. Empties the rank.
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
    void Visit(Archive& archive) override;

private:
    void UpdateFeverBar(const PlayerController& target);

    Ref<PlayerController> m_Target;
    bool m_LookAtCamera = false;
    Ref<Camera> m_Camera;
    /// Entry r − 1 is the text of rank r; never shrinks.
    std::vector<std::string> m_RankStrs;
    bool m_FeverBarActive = false;
    Tween m_Tween;
};
