#include "game/sound/RacerSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/flow/PlayerManager.h"
#include "game/racers/FeverController.h"
#include "game/racers/PlayerController.h"
#include "game/sound/SoundBoard.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStep.h"
#include "platform/legs/LegStepper.h"
#include "platform/physics/Rigidbody.h"

namespace {
/// A rise of the vertical speed by this share of the racer's jump speed in one frame, from the ground, is a jump.
constexpr float c_JumpShare = 0.6f;
/// Seconds in the air, and the fall speed (m/s), before touching down is heard as a landing rather than a stumble;
/// at the loud speed (m/s) it lands at full level.
constexpr float c_LandingAirTime = 0.35f;
constexpr float c_LandingFallSpeed = 1;
constexpr float c_LoudLandingSpeed = 15;
/// The glide's wind is at its quietest level while floating and full at the loud fall speed (m/s).
constexpr float c_QuietWind = 0.4f;
constexpr float c_LoudWindFallSpeed = 20;
/// Computer racers crossing the line are heard at this share of the human racer's crossing.
constexpr float c_ComputerFinishShare = 0.5f;
/// A racer's feet are heard no more often than this (s): its little legs plant faster than footsteps can be
/// told apart, and the human racer's must stand out from the field's.
constexpr float c_HumanStepInterval = 0.09f;
constexpr float c_ComputerStepInterval = 0.16f;
/// A roll is heard again only this long (s) after the last: racers tuck in and out many times a second.
constexpr float c_RollInterval = 0.6f;
/// Alternate feet sound this much higher and lower (playback rate), like left and right.
constexpr float c_FootPitchSpread = 0.05f;
/// The gauge ticks at each of these steps on its way to full.
constexpr int c_FeverSteps = 4;
/// Playback rate of a racer of that scale: a big racer sounds lower, as a big body would.
float PitchForSize(float scale) { return std::clamp(1.f / std::sqrt(std::max(scale, 0.1f)), 0.6f, 1.6f); }
}  // namespace

void RacerSounds::Awake() { m_Board = SoundBoard::Shipped(); }

void RacerSounds::OnDestroy() { Audio::Stop(m_Wind); }

void RacerSounds::Follow(const std::vector<Ref<PlayerController>>& racers) {
    const bool same =
        racers.size() == m_Racers.size() && std::equal(racers.begin(), racers.end(), m_Racers.begin(),
                                                       [](const Ref<PlayerController>& racer, const Heard& heard) {
                                                           return racer.get() == heard.racer.get();
                                                       });
    if (same) return;
    Audio::Stop(m_Wind);
    m_Wind = {};
    m_Racers.clear();
    for (const Ref<PlayerController>& racer : racers) {
        Heard heard;
        heard.racer = racer;
        m_Racers.push_back(std::move(heard));
    }
}

void RacerSounds::LateUpdate() {
    if (!Audio::active() || !m_Board) return;
    if (const PlayerManager* roster = PlayerManager::Instance()) Follow(roster->Players());
    for (Heard& heard : m_Racers)
        if (heard.racer) Listen(heard);
}

void RacerSounds::Listen(Heard& heard) {
    const SoundBoard& board = *m_Board;
    PlayerController& racer = *heard.racer;
    const bool human = racer.IsHuman();
    const float gain = human ? 1.f : board.m_ComputerGain;
    const Transform* body = racer.m_Body ? racer.m_Body.get() : racer.transform();
    const Vector3 at = body->position();
    const float pitch = PitchForSize(racer.transform()->lossyScale().y);
    const bool fresh = std::exchange(heard.fresh, false);
    auto play = [&](const Ref<SoundRecipe>& sound, float level = 1, float rate = 1) {
        if (!fresh) Audio::PlayAt(sound, at, gain * level, pitch * rate);
    };
    auto playFlat = [&](const Ref<SoundRecipe>& sound, float rate = 1) {
        if (!fresh) Audio::Play(sound, 1.f, rate);
    };

    if (LegStepper* stepper = racer.m_Stepper) {
        const std::vector<LegStep*> legs = stepper->legs();
        heard.planted.resize(legs.size(), true);
        for (size_t i = 0; i < legs.size(); ++i) {
            const bool planted = legs[i]->isGrounded();
            const float interval = human ? c_HumanStepInterval : c_ComputerStepInterval;
            if (!fresh && planted && !heard.planted[i] && stepper->enabled() &&
                Time::time() - heard.lastStep >= interval) {
                const float foot = i % 2 == 0 ? 1.f + c_FootPitchSpread : 1.f - c_FootPitchSpread;
                Audio::PlayAt(board.m_Step, legs[i]->footPosition(), gain, pitch * foot);
                heard.lastStep = Time::time();
            }
            heard.planted[i] = planted;
        }
    }

    const bool grounded = racer.IsGrounded();
    const float verticalSpeed = racer.m_RB ? racer.m_RB->velocity().y : 0.f;
    if (heard.grounded && verticalSpeed - heard.verticalSpeed > c_JumpShare * racer.m_JumpForce) play(board.m_Jump);
    if (grounded && !heard.grounded && heard.airTime >= c_LandingAirTime && -heard.verticalSpeed > c_LandingFallSpeed) {
        // How hard it comes down sets how loud it lands.
        play(board.m_Land, std::clamp(-heard.verticalSpeed / c_LoudLandingSpeed, 0.3f, 1.f));
    }
    heard.airTime = grounded ? 0.f : heard.airTime + Time::deltaTime();
    heard.verticalSpeed = verticalSpeed;
    heard.grounded = grounded;

    const bool rolling = racer.m_MoveMode == PlayerController::EPlayerMoveMode::ROLL;
    if (rolling && !heard.rolling && Time::time() - heard.lastRoll >= c_RollInterval) {
        play(board.m_Roll);
        heard.lastRoll = Time::time();
    }
    heard.rolling = rolling;

    if (racer.Gliding && !heard.gliding) play(board.m_Parachute);
    heard.gliding = racer.Gliding;

    if (racer.HasCrossedFinishLine && !heard.crossed) play(board.m_FinishLine, human ? 1.f : c_ComputerFinishShare);
    heard.crossed = racer.HasCrossedFinishLine;

    if (!human) return;
    // Each gate up the multiplier rings a little higher.
    if (racer.Multiplier > heard.multiplier)
        playFlat(board.m_Gate, std::pow(2.f, float(std::min(racer.Multiplier, 12) - 2) / 12.f));
    heard.multiplier = racer.Multiplier;
    const bool inCoinZone = racer.EndZoneCoins >= 0;
    if (inCoinZone && !heard.inCoinZone) playFlat(board.m_CoinZone);
    heard.inCoinZone = inCoinZone;

    if (racer.Gliding && !m_Wind) m_Wind = Audio::PlayAt(board.m_GlideWind, at, 0.f);
    if (m_Wind) {
        if (!racer.Gliding) {
            Audio::Stop(m_Wind, 0.3f);
            m_Wind = {};
        } else {
            // The faster the fall, the louder the wind.
            Audio::MoveTo(m_Wind, at, std::clamp(c_QuietWind - verticalSpeed / c_LoudWindFallSpeed, c_QuietWind, 1.f));
        }
    }

    if (FeverController* fever = racer.m_FeverController) {
        const int step = int(fever->GetFeverPercent(0) * c_FeverSteps);
        if (step > heard.feverStep && step < c_FeverSteps)
            playFlat(board.m_FeverFill, std::pow(2.f, float(step * 3) / 12.f));
        heard.feverStep = step;
        if (fever->FeverActivated() && !heard.fever && !fresh) {
            Audio::Play(board.m_FeverFire);
            Audio::Duck(board.m_DuckDepth * 0.5f, board.m_DuckSeconds);
        }
        heard.fever = fever->FeverActivated();
    }
}

REGISTER_COMPONENT(RacerSounds)
