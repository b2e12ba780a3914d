#include "game/ui/PlayerHUD.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "game/flow/Constants.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/presentation/MainCamera.h"
#include "game/racers/FeverController.h"
#include "game/racers/PlayerController.h"
#include "game/ui/OrdinalSuffix.h"
#include "platform/core/Application.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {
// The gauge shows at a forward speed above this share of the fever's trigger speed.
constexpr float c_GaugeSpeedShare = 0.45f;
// Seconds of the gauge's show and hide.
constexpr float c_GaugeScaleSeconds = 0.2f;
// How fast the gauge's fill catches up with the fever, per second.
constexpr float c_FillCatchUp = 8;
// Share of the picture's height a racer's label may take however near the camera it is; at a racing distance
// labels take well under a tenth.
constexpr float c_TallestLabelShare = 0.15f;
// Metres around a racer's body centre that its body and legs take in the picture.
constexpr float c_BodyHalfExtent = 1;

/// How many of the picture's pixels a metre across takes at that depth in front of the camera.
float PixelsPerMetre(const Camera& camera, float depth) {
    return float(Screen::height()) / (2 * depth * std::tan(camera.fieldOfView() * Mathf::c_Deg2Rad * 0.5f));
}
}  // namespace

void PlayerHUD::Visit(Archive& archive) {
    archive.Field("m_WorldCanvas", m_WorldCanvas);
    archive.Field("m_FeverBar", m_FeverBar);
    archive.Field("m_FeverBarFill", m_FeverBarFill);
    archive.Field("m_ColorGradient", m_ColorGradient);
    archive.Field("m_Text", m_Text);
    archive.Field("m_RankBadge", m_RankBadge);
    archive.Field("m_SuffixSizePercent", m_SuffixSizePercent);
    archive.Field("m_PositionOffset", m_PositionOffset);
    archive.Field("m_JapaneseSuffix", m_JapaneseSuffix);
    archive.Field("m_ReadableRankGap", m_ReadableRankGap);
    archive.Field("m_FadeRankSpan", m_FadeRankSpan);
    archive.Field("m_FarAlpha", m_FarAlpha);
    archive.Field("m_FarScale", m_FarScale);
}

void PlayerHUD::Awake() {
    m_BaseScale = transform()->localScale();
    m_Group = GetComponent<CanvasGroup>();
    if (GameObject* bar = m_FeverBar) bar->SetActive(false);
    const GameModeManager* modes = GameModeManager::Instance();
    if (Label* text = m_Text; text && modes && modes->IsSoloMode()) text->gameObject()->SetActive(false);
}

void PlayerHUD::Start() {
    const MainCamera* rig = MainCamera::Instance();
    Camera* camera = rig ? rig->GetCamera() : nullptr;
    if (Canvas* canvas = m_WorldCanvas; canvas && canvas->isRootCanvas()) canvas->SetWorldCamera(camera);
    m_Camera = camera;
    m_LookAtCamera = Constants::IsABTestSet(Constants::AbTest::c_SkarnelCamera);
}

void PlayerHUD::SetPlayer(PlayerController* player) {
    m_Target = player;
    m_RankSubscription = player ? player->OnRanked.Subscribe([this](int rank) { SetRanks(rank); }) : Subscription();
    if (Label* text = m_Text) text->SetText("");
    if (GameObject* badge = m_RankBadge) badge->SetActive(false);
}

void PlayerHUD::SetRanks(int rank) {
    if (rank < 1) return;
    if (m_RankStrs.size() < size_t(rank)) m_RankStrs.resize(size_t(rank));
    std::string& text = m_RankStrs[size_t(rank) - 1];
    if (text.empty()) text = GetRankStr(rank);
    if (Label* label = m_Text) label->SetText(text);
    if (GameObject* badge = m_RankBadge) badge->SetActive(m_Text && m_Text->gameObject()->activeInHierarchy());
}

std::string PlayerHUD::GetRankStr(int rank) const {
    const std::string language = Application::systemLanguage();
    std::string suffix;
    if (language == "en")
        suffix = EnglishOrdinalSuffix(rank);
    else if (language == "ja")
        suffix = m_JapaneseSuffix;
    else if (language == "fr")
        suffix = "e";
    return fmt::format("{0}<size={1}%>{2}</size>", rank, m_SuffixSizePercent * 100, suffix);
}

void PlayerHUD::FixedUpdate() {
    const PlayerController* target = m_Target;
    if (!target || !target->m_Body) return;
    Transform* self = transform();
    self->SetPosition(target->m_Body->position() + m_PositionOffset);
    if (const Camera* camera = m_Camera; m_LookAtCamera && camera) {
        const Vector3 position = self->position();
        // Looks at the camera's position mirrored through the label, so the forward axis points
        // away from the camera. With the label at z 0 and the camera at z -10, the point is at z
        // 10. The label must have been moved first.
        self->LookAt(position - (camera->transform()->position() - position));
    }
    UpdateFeverBar(*target);
}

void PlayerHUD::LateUpdate() {
    // Only a picture needs it, and headless runs draw none.
    if (!Application::hasWindow()) return;
    const PlayerController* target = m_Target;
    const Camera* camera = m_Camera;
    if (!target || !camera) return;
    const bool pulledIn = KeepInsidePicture(*camera);
    FadeFarLabels(*camera, *target, pulledIn);
}

std::optional<Rect> PlayerHUD::PictureRect(const Camera& camera) const {
    const RectTransform* rect = GetComponent<RectTransform>();
    const Transform* self = transform();
    const Vector3 screen = camera.WorldToScreenPoint(self->position());
    if (!rect || screen.z <= camera.nearClipPlane()) return std::nullopt;
    // The canvas's extent around its pivot, from metres to pixels at its depth.
    const Rect local = rect->rect();
    const Vector3 scale = self->lossyScale();
    const float pixelsPerMetre = PixelsPerMetre(camera, screen.z);
    return Rect{screen.x + local.x * scale.x * pixelsPerMetre, screen.y + local.y * scale.y * pixelsPerMetre,
                local.width * scale.x * pixelsPerMetre, local.height * scale.y * pixelsPerMetre};
}

std::optional<Rect> PlayerHUD::BodyPictureRect(const Camera& camera, const PlayerController& racer) {
    const Transform* body = racer.m_Body;
    if (!body) return std::nullopt;
    const Vector3 screen = camera.WorldToScreenPoint(body->position());
    if (screen.z <= camera.nearClipPlane()) return std::nullopt;
    const float pixelsPerMetre = PixelsPerMetre(camera, screen.z);
    const float half = c_BodyHalfExtent * pixelsPerMetre;
    return Rect{screen.x - half, screen.y - half, 2 * half, 2 * half};
}

bool PlayerHUD::KeepInsidePicture(const Camera& camera) {
    const std::optional<Rect> picture = PictureRect(camera);
    if (!picture) return false;
    const float width = float(Screen::width()), height = float(Screen::height());
    // A label larger than the picture keeps its centre in it rather than flipping from edge to edge.
    auto inside = [](float low, float size, float limit) {
        return size < limit ? std::clamp(low, 0.f, limit - size) - low : limit / 2 - (low + size / 2);
    };
    const float dx = inside(picture->x, picture->width, width), dy = inside(picture->y, picture->height, height);
    if (dx == 0 && dy == 0) return false;
    Transform* self = transform();
    const Vector3 screen = camera.WorldToScreenPoint(self->position());
    self->SetPosition(camera.ScreenToWorldPoint({screen.x + dx, screen.y + dy, screen.z}));
    return true;
}

void PlayerHUD::FadeFarLabels(const Camera& camera, const PlayerController& target, bool pulledIn) {
    const PlayerManager* roster = PlayerManager::Instance();
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    // The human racer's label is drawn over every other and never fades.
    if (Canvas* canvas = m_WorldCanvas) canvas->SetSortingOrder(target.IsHuman() ? 1 : 0);
    float far = 0;
    if (human && !target.IsHuman()) {
        if (m_FadeRankSpan > 0)
            far =
                Mathf::Clamp01(float(std::abs(target.Rank - human->Rank) - m_ReadableRankGap) / float(m_FadeRankSpan));
        // A label waiting at the picture's edge for its racer, or over the human racer or its label, steps back as a
        // far one does.
        if (pulledIn) far = 1;
        const PlayerHUD* humanLabel = human->m_HUD;
        const std::optional<Rect> mine = PictureRect(camera);
        auto overlaps = [&mine](const std::optional<Rect>& other) {
            return mine && other && mine->xMin() < other->xMax() && other->xMin() < mine->xMax() &&
                   mine->yMin() < other->yMax() && other->yMin() < mine->yMax();
        };
        if (overlaps(humanLabel ? humanLabel->PictureRect(camera) : std::nullopt) ||
            overlaps(BodyPictureRect(camera, *human)))
            far = 1;
    }
    if (CanvasGroup* group = m_Group) group->SetAlpha(Mathf::Lerp(1, m_FarAlpha, far));
    float scale = Mathf::Lerp(1, m_FarScale, far);
    // A racer right in front of the camera would have a label as tall as the picture: it is held to a share.
    const float shownScale = m_BaseScale.y != 0 ? transform()->localScale().y / m_BaseScale.y : 1;
    if (const std::optional<Rect> shown = PictureRect(camera); shown && shown->height > 0 && shownScale > 0) {
        const float tallest = c_TallestLabelShare * float(Screen::height());
        scale = std::min(scale, tallest / (shown->height / shownScale));
    }
    transform()->SetLocalScale(m_BaseScale * scale);
}

void PlayerHUD::UpdateFeverBar(const PlayerController& target) {
    const FeverController* fever = target.m_FeverController;
    if (!fever) return;
    bool visible = fever->CanFever && !target.HasCrossedFinishLine;
    float fill = 0;
    switch (fever->m_ProcMode) {
        case EFeverProcMode::ON_VELOCITY_Z: {
            const float threshold = fever->m_ProcValue * c_GaugeSpeedShare;
            const Rigidbody* body = target.m_RB;
            visible = visible && body && body->velocity().z > threshold;
            fill = fever->GetFeverPercent(threshold);
            break;
        }
        case EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z:
            fill = fever->GetFeverPercent(0);
            visible = visible && fill > Mathf::c_Epsilon;
            break;
        case EFeverProcMode::NONE:
            fill = fever->GetFeverPercent(0);
            break;
    }
    if (visible != m_FeverBarActive) {
        // A filling gauge stays until it has emptied; a gauge that never fires is never toggled.
        if (fever->m_ProcMode == EFeverProcMode::ON_VELOCITY_Z)
            SetFeverBar(visible);
        else if (fever->m_ProcMode == EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z && (visible || fill < Mathf::c_Epsilon))
            SetFeverBar(visible);
    }
    if (Image* image = m_FeverBarFill) {
        const float shown = Mathf::Lerp(image->fillAmount(), fill, Time::fixedDeltaTime() * c_FillCatchUp);
        image->SetFillAmount(shown);
        image->SetColor(m_ColorGradient.Evaluate(shown));
    }
}

void PlayerHUD::SetFeverBar(bool active) {
    m_FeverBarActive = active;
    m_Tween.Kill(true);
    GameObject* bar = m_FeverBar;
    if (!bar) return;
    if (active) bar->SetActive(true);
    Ref<GameObject> gauge(bar);
    m_Tween = DOScale(bar->transform(), active ? 1.0f : 0.0f, c_GaugeScaleSeconds);
    if (!active)
        m_Tween = m_Tween.OnComplete([gauge] {
            if (GameObject* hidden = gauge) hidden->SetActive(false);
        });
}

REGISTER_COMPONENT(PlayerHUD)
