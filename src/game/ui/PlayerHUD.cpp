#include "game/ui/PlayerHUD.h"

#include <fmt/format.h>

#include "game/flow/Constants.h"
#include "game/flow/GameModeManager.h"
#include "game/presentation/MainCamera.h"
#include "game/racers/FeverController.h"
#include "game/racers/PlayerController.h"
#include "game/ui/OrdinalSuffix.h"
#include "platform/core/Application.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
// The gauge shows at a forward speed above this share of the fever's trigger speed.
constexpr float c_GaugeSpeedShare = 0.45f;
// Seconds of the gauge's show and hide.
constexpr float c_GaugeScaleSeconds = 0.2f;
// How fast the gauge's fill catches up with the fever, per second.
constexpr float c_FillCatchUp = 8;
}  // namespace

void PlayerHUD::Visit(Archive& archive) {
    archive.Field("m_WorldCanvas", m_WorldCanvas);
    archive.Field("m_FeverBar", m_FeverBar);
    archive.Field("m_FeverBarFill", m_FeverBarFill);
    archive.Field("m_ColorGradient", m_ColorGradient);
    archive.Field("m_Text", m_Text);
    archive.Field("m_SuffixSizePercent", m_SuffixSizePercent);
    archive.Field("m_PositionOffset", m_PositionOffset);
    archive.Field("m_JapaneseSuffix", m_JapaneseSuffix);
}

void PlayerHUD::Awake() {
    if (GameObject* bar = m_FeverBar) bar->SetActive(false);
    const GameModeManager* modes = GameModeManager::Instance();
    if (Label* text = m_Text; text && modes && modes->IsSoloMode()) text->gameObject()->SetActive(false);
}

void PlayerHUD::Start() {
    const MainCamera* rig = MainCamera::Instance();
    Camera* camera = rig ? rig->GetCamera() : nullptr;
    if (Canvas* canvas = m_WorldCanvas; canvas && canvas->isRootCanvas()) canvas->SetWorldCamera(camera);
    if (Constants::IsABTestSet(Constants::AbTest::c_SkarnelCamera)) {
        m_LookAtCamera = true;
        m_Camera = camera;
    }
}

void PlayerHUD::SetPlayer(PlayerController* player) {
    m_Target = player;
    m_RankSubscription = player ? player->OnRanked.Subscribe([this](int rank) { SetRanks(rank); }) : Subscription();
    if (Label* text = m_Text) text->SetText("");
}

void PlayerHUD::SetRanks(int rank) {
    if (rank < 1) return;
    if (m_RankStrs.size() < size_t(rank)) m_RankStrs.resize(size_t(rank));
    std::string& text = m_RankStrs[size_t(rank) - 1];
    if (text.empty()) text = GetRankStr(rank);
    if (Label* label = m_Text) label->SetText(text);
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
        self->LookAt(position - (camera->transform()->position() - position));
    }
    UpdateFeverBar(*target);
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
