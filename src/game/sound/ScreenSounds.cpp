/*
 * Plays the music and the sounds of menus, race start, end screens and shop. Awake preloads the
 * recipes and subscribes to theme, phase and pause events, Start begins the menu music, and from
 * then on events change the music while LateUpdate polls the screens for changes. The polled parts
 * remember the last value seen and sound only when it differs. The handlers use the board without
 * checking it, relying on Awake subscribing, and LateUpdate polling, only when a board exists.
 */
#include "game/sound/ScreenSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/settings/SettingsHandler.h"
#include "framework/settings/VolumeSlider.h"
#include "framework/shop/ShopView.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/RacePause.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/racers/PlayerController.h"
#include "game/sound/SoundBoard.h"
#include "game/ui/FailureView.h"
#include "game/ui/StartView.h"
#include "game/ui/SuccessView.h"
#include "game/ui/UnlockProgressionUI.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
/// Counting ticks come at most this often (s).
constexpr float c_TickInterval = 0.06f;
/// Playback rate that is `semitones` above the recipe's own pitch.
float Semitones(float semitones) { return std::pow(2.f, semitones / 12.f); }
}  // namespace

void ScreenSounds::ApplySettings() {
    // Without a stored value the toggle counts as 1, so sound is on by default; only a stored 0
    // mutes.
    Audio::SetMuted(PlayerPrefs::GetInt(QuilloPackages::Tech::SettingsMenu::SoundToggle::c_Key, 1) == 0);
    QuilloPackages::Tech::SettingsMenu::VolumeSlider::ApplyStored();
}

void ScreenSounds::Awake() {
    // Comes before the early return, so the stored mute and volume are applied even when there is
    // no board or no active audio.
    ApplySettings();
    m_Board = SoundBoard::Shipped();
    if (!Audio::active() || !m_Board) return;
    for (const SoundRecipe* recipe : m_Board->Recipes()) Audio::Preload(recipe);
    if (ThemeManager* themes = ThemeManager::Instance())
        m_ThemeLoaded = themes->OnThemeDataLoaded.Subscribe([this](WorldThemeData* theme) { OnTheme(theme); });
    m_Phase = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase previous, GamePhase next) { OnPhase(previous, next); });
    // A paused race stands still, and so does its sound.
    m_Paused = RacePause::onPauseChanged.Subscribe([](bool paused) { Audio::SetPaused(paused); });
}

void ScreenSounds::Start() {
    if (!Audio::active() || !m_Board) return;
    // Catches a theme that was current before Awake subscribed, whose loading event would have
    // been missed.
    if (const ThemeManager* themes = ThemeManager::Instance(); themes && themes->CurrentData())
        OnTheme(themes->CurrentData());
    PlayMusicFor(GamePhase::MAIN_MENU);
}

void ScreenSounds::PlayMusicFor(GamePhase phase) {
    // START and GAME share the race music; every other phase passed here gets the menu music.
    const bool racing = phase == GamePhase::GAME || phase == GamePhase::START;
    Audio::PlayMusic(racing ? m_Board->m_RaceMusic : m_Board->m_MenuMusic, m_Theme);
}

void ScreenSounds::OnTheme(const WorldThemeData* theme) {
    const ZoningManager* zoning = ZoningManager::Instance();
    if (!zoning) return;
    const std::vector<WorldThemeData*>& themes = zoning->ZoningData();
    const auto found = std::find(themes.begin(), themes.end(), theme);
    // A theme outside the unlock order (a debug one) keeps the key that plays.
    if (found == themes.end()) return;
    // The theme's place in the unlock order is the number handed to PlayMusic, so reordering the
    // zoning data changes which key a theme gets.
    m_Theme = int(found - themes.begin());
    if (const FSMManager* fsm = FSMManager::Instance()) PlayMusicFor(fsm->CurrentPhase());
}

void ScreenSounds::OnPhase(GamePhase, GamePhase next) {
    const SoundBoard& board = *m_Board;
    switch (next) {
        // The music is not switched here: it plays on, ducked under the jingle, until a later
        // phase picks another.
        case GamePhase::SUCCESS:
        case GamePhase::FAILURE:
            Audio::Play(next == GamePhase::SUCCESS ? board.m_Win : board.m_Lose);
            Audio::Duck(board.m_DuckDepth, board.m_DuckSeconds);
            break;
        case GamePhase::START:
            // Minus one marks that no tier has been seen yet, so the next visible start view plays
            // the launcher pull instead of a tier click.
            m_StartTier = -1;
            m_Launched = false;
            PlayMusicFor(next);
            break;
        case GamePhase::MAIN_MENU:
        case GamePhase::GAME:
            // The release stays marked as heard when the race begins, while the main menu clears
            // it.
            m_Launched = next == GamePhase::GAME && m_Launched;
            PlayMusicFor(next);
            break;
        case GamePhase::RESET:
            break;
    }
}

void ScreenSounds::LateUpdate() {
    if (!Audio::active() || !m_Board) return;
    if (const Camera* camera = Camera::main())
        Audio::SetListener(camera->transform()->position(), camera->transform()->right());
    HearButtons();
    HearStart();
    HearEndScreen();
    HearZoning();
    HearShop();
}

void ScreenSounds::HearButtons() {
    const std::vector<Button*> buttons = FindObjectsOfType<Button>(true);
    // The set of known buttons is consulted only when the number of buttons changes; it keeps a
    // button from being subscribed twice, which would double its tap.
    if (buttons.size() == m_ButtonCount) return;
    m_ButtonCount = buttons.size();
    for (Button* button : buttons)
        if (m_Heard.insert(button).second)
            m_Taps.push_back(button->onClick.Subscribe([this] { Audio::Play(m_Board->m_ButtonTap); }));
}

void ScreenSounds::HearStart() {
    const FSMManager* fsm = FSMManager::Instance();
    if (!fsm || fsm->CurrentPhase() != GamePhase::START) return;
    if (const StartView* view = StartView::Instance(); view && view->Visible()) {
        const int tier = view->GetTier();
        // The gauge clicks as the arrow crosses into each tier, higher the better the tier.
        if (m_StartTier >= 0 && tier != m_StartTier)
            Audio::Play(m_Board->m_StartTier, 1.f, Semitones(float(3 - tier) * 2));
        if (m_StartTier < 0) Audio::Play(m_Board->m_LauncherPull);
        m_StartTier = tier;
    }
    const PlayerManager* roster = PlayerManager::Instance();
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    // The boost flag may stay set for many frames; m_Launched limits the release to one per start.
    if (human && human->m_StartBoostFlag && !m_Launched) {
        Audio::Play(m_Board->m_LauncherRelease);
        m_Launched = true;
    }
}

void ScreenSounds::HearEndScreen() {
    const Label* earnings = nullptr;
    if (const SuccessView* success = SuccessView::Instance(); success && success->Visible())
        earnings = success->m_EarningAmount;
    else if (const FailureView* failure = FailureView::Instance(); failure && failure->Visible())
        earnings = failure->m_EarningAmount;
    if (!earnings) {
        // Forgetting the text while no end screen shows makes the first amount of the next one
        // silent, as there is nothing to compare it with.
        m_Earnings.clear();
        return;
    }
    // At 60 frames a second a steadily changing amount ticks about every fourth frame, since 0.06
    // s is a little over three frames.
    if (!m_Earnings.empty() && earnings->text() != m_Earnings && Time::time() - m_LastTick >= c_TickInterval) {
        Audio::Play(m_Board->m_CoinCount);
        m_LastTick = Time::time();
    }
    // Updated even when the interval held a tick back, so a skipped change is dropped rather than
    // played late.
    m_Earnings = earnings->text();
}

void ScreenSounds::HearZoning() {
    UnlockProgressionUI* bar = FindObjectOfType<UnlockProgressionUI>();
    if (!bar) return;
    // The bar is looked up each frame, but subscribed to only while no subscription is active, so
    // one fill does not play the unlock several times.
    if (!m_Unlocked.Active())
        m_Unlocked = bar->m_OnFilled.Subscribe([this] {
            Audio::Play(m_Board->m_ThemeUnlock);
            Audio::Duck(m_Board->m_DuckDepth, m_Board->m_DuckSeconds);
        });
    const Label* count = bar->m_Count;
    if (!count) return;
    // Shares m_LastTick with the earnings count, so the two together keep to the one tick
    // interval.
    if (!m_ZoningCount.empty() && count->text() != m_ZoningCount && Time::time() - m_LastTick >= c_TickInterval) {
        // The fuller the bar, the higher the tick.
        const float share = float(std::atof(count->text().c_str())) / 100.f;
        Audio::Play(m_Board->m_ZoningFill, 1.f, Semitones(12.f * std::clamp(share, 0.f, 1.f)));
        m_LastTick = Time::time();
    }
    m_ZoningCount = count->text();
}

void ScreenSounds::HearShop() {
    auto* shop = FindObjectOfType<QuilloPackages::Meta::Shop::ShopView>(true);
    if (!shop) return;
    if (!m_RouletteTicked.Active())
        m_RouletteTicked = shop->rouletteTicked.Subscribe([this] { Audio::Play(m_Board->m_RouletteTick); });
    const ParticleSystem* confetti = shop->confetti;
    // The confetti starting to play stands for a purchase; comparing with the last frame gives one
    // set of sounds per burst, however long it lasts.
    const bool thrown = confetti && confetti->isPlaying();
    if (thrown && !m_Confetti) {
        Audio::Play(m_Board->m_Purchase);
        Audio::Play(m_Board->m_Confetti);
        Audio::Duck(m_Board->m_DuckDepth * 0.5f, m_Board->m_DuckSeconds);
    }
    m_Confetti = thrown;
}

REGISTER_COMPONENT(ScreenSounds)
