#include "app/ScreenGallery.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/MenuButtons.h"
#include "app/MetaScreens.h"
#include "app/Scenes.h"
#include "app/ScreenAudit.h"
#include "app/SkinPortraits.h"
#include "debug/DebugOptions.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizationCheck.h"
#include "framework/shop/ShopView.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationSuccessView.h"
#include "game/ui/FailureView.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/RewardedVideoView.h"
#include "game/ui/StartView.h"
#include "game/ui/SuccessView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/debugui/DebugUi.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Window.h"

using QuilloPackages::Tool::Localization;
using QuilloPackages::Tool::TableTexts;

namespace {
// Enough to buy the shop's pages and the upgrades' first steps.
constexpr int c_GalleryCoins = 5000;
// Frames for a panel's fade (0.3 s) to end, with a margin.
constexpr int c_SettleFrames = 30;
// Frames for the coins the gallery adds to fly into the counter.
constexpr int c_CollectFrames = 60;
// Frames of racing before the HUD's picture, and after the finish line before the finish zone's.
constexpr int c_RaceFrames = 240;
constexpr int c_FinishZoneFrames = 30;
// The longest any step may take: beyond the game's own 300 s race timeout.
constexpr int c_StepFrames = 60 * 330;

GamePhase Phase() {
    const FSMManager* flow = FSMManager::Instance();
    return flow ? flow->CurrentPhase() : GamePhase::RESET;
}

/// Every computer racer still in the race has crossed the finish line.
bool FieldFinished() {
    const PlayerManager* roster = PlayerManager::Instance();
    if (!roster) return false;
    for (const Ref<PlayerController>& racer : roster->Players())
        if (const PlayerController* alive = racer;
            alive && !alive->IsHuman() && alive->gameObject()->activeSelf() && !alive->HasCrossedFinishLine)
            return false;
    return true;
}

class Gallery {
public:
    Gallery(Engine& engine, Window& window, const GalleryOptions& options)
        : m_Engine(engine), m_Window(window), m_Options(options) {
        m_Engine.System<RenderWorld>().SetBackend(nullptr);
    }

    /// Runs frames until the condition holds; false after c_StepFrames.
    bool Until(const std::function<bool()>& condition) {
        for (int frame = 0; frame < c_StepFrames; ++frame) {
            if (condition()) return true;
            m_Engine.RunFrames(1);
        }
        return condition();
    }
    void Frames(int count) { m_Engine.RunFrames(count); }
    /// Frames drawn as a window draws them, for what draws only then (the shop's skin pictures).
    void DrawnFrames(int count) {
        RenderWorld& world = m_Engine.System<RenderWorld>();
        world.SetBackend(&m_Window.renderer());
        Frames(count);
        world.SetBackend(nullptr);
    }

    /// Presses the button's centre and lets go a frame later, as a finger would.
    bool Tap(const Button* button) {
        if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
        std::array<Vector2, 4> corners;
        const auto* rect = button->gameObject()->GetComponent<RectTransform>();
        if (!rect || !m_Engine.System<CanvasSystem>().GetScreenCorners(*rect, corners)) return false;
        const Vector2 point = (corners[0] + corners[2]) * 0.5f;
        m_Engine.System<Input>().FeedPointer(true, point.x, point.y);
        Frames(1);
        m_Engine.System<Input>().FeedPointer(false, point.x, point.y);
        Frames(1);
        return true;
    }

    /// Draws the frame, writes its picture and prints what it shows.
    void Capture(const std::string& name) {
        RenderWorld& world = m_Engine.System<RenderWorld>();
        world.SetBackend(&m_Window.renderer());
        world.Render();
        // The debug overlay lays a new panel out in its first frame and shows it from the second.
        m_Window.DrawOverlay();
        world.Render();
        m_Window.DrawOverlay();
        const std::filesystem::path picture = std::filesystem::path(m_Options.outFolder) / (name + ".png");
        const bool written = TextureFiles::WritePng(picture.string(), m_Window.ReadPixels());
        world.SetBackend(nullptr);
        const ScreenAudit audit = AuditScreen();
        nlohmann::json line = Line(name);
        line["overlaps"] = audit.overlaps;
        line["offscreen"] = audit.offscreen;
        line["texts"] = audit.texts;
        line["untranslated"] = Untranslated(audit.texts);
        if (!written) line["error"] = "cannot write " + picture.string();
        std::cout << line.dump() << std::endl;
    }

    /// A screen the run could not reach.
    void Missed(const std::string& name, const std::string& why) {
        nlohmann::json line = Line(name);
        for (const char* field : {"overlaps", "offscreen", "untranslated", "texts"})
            line[field] = nlohmann::json::array();
        line["error"] = why;
        std::cout << line.dump() << std::endl;
    }

    /// Waits for the condition, then captures; a screen that never comes is reported missed.
    bool CaptureWhen(const std::string& name, const std::function<bool()>& condition, int settleFrames = 0) {
        if (!Until(condition)) {
            Missed(name, "not reached within " + std::to_string(c_StepFrames / 60) + " s of game time (phase " +
                             std::string(EnumNames<GamePhase>::names[size_t(Phase())]) + ")");
            return false;
        }
        Frames(settleFrames);
        Capture(name);
        return true;
    }

    /// The bot races the next race from the start; it leaves the end screens to the gallery.
    void Race() {
        Bot& bot = m_Engine.System<Bot>();
        bot.SetTapsScreens(false);
        bot.SetLateStart(0);
    }

    /// The bot stands at the start of the next race until every computer racer has crossed the finish line, then
    /// races to it last: a lost race.
    bool RaceLast() {
        Bot& bot = m_Engine.System<Bot>();
        bot.SetTapsScreens(false);
        bot.SetLateStart(c_StepFrames);
        const bool started = Until([] { return Phase() == GamePhase::GAME; });
        const bool fieldFinished = started && Until([] { return FieldFinished(); });
        bot.SetLateStart(0);
        return fieldFinished;
    }

private:
    nlohmann::json Line(const std::string& name) const {
        const Localization* loca = Localization::instance();
        return {{"screen", name},
                {"size", std::to_string(Screen::width()) + "x" + std::to_string(Screen::height())},
                {"lang", loca ? loca->CurrentLanguage() : ""}};
    }

    static std::vector<std::string> Untranslated(const std::vector<std::string>& texts) {
        const Localization* loca = Localization::instance();
        const QuilloPackages::Tool::LocalizationTable* table = loca ? loca->CurrentTable() : nullptr;
        if (!table) return texts;
        std::vector<std::string> names;
        if (const PlayerManager* roster = PlayerManager::Instance())
            for (const Ref<PlayerController>& racer : roster->Players())
                if (const PlayerController* alive = racer; alive && !alive->IsHuman()) names.push_back(alive->Pseudo);
        const TableTexts known(*table, names);
        std::vector<std::string> untranslated;
        for (const std::string& text : texts)
            if (!known.Covers(text)) untranslated.push_back(text);
        return untranslated;
    }

    Engine& m_Engine;
    Window& m_Window;
    const GalleryOptions& m_Options;
};

template <class T> bool Settled() {
    const T* view = T::Instance();
    return view && view->Visible() && !view->InTransition();
}

template <class T> const Button* ContinueButton() {
    const T* view = T::Instance();
    const GameObject* button = view && view->Visible() ? view->m_ContinueButton.get() : nullptr;
    const Button* found = button ? button->GetComponent<Button>() : nullptr;
    return found && found->isActiveAndEnabled() && found->IsInteractable() ? found : nullptr;
}

const PlayerController* Human() {
    const PlayerManager* roster = PlayerManager::Instance();
    return roster ? roster->HumanPlayer() : nullptr;
}

MetaScreens* Meta() { return FindObjectOfType<MetaScreens>(); }

bool MenuReady() { return ReadyMenuButton(MenuButton::Play) != nullptr; }

void AddCoins() {
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->AddCurrency(c_GalleryCoins, false);
}

/// The settings pop-up from the menu on show, then closed again.
void SettingsPopUp(Gallery& gallery, const std::string& name) {
    const MainMenuView* menu = MainMenuView::Instance();
    const Transform* settings = menu ? menu->transform()->Find("Settings") : nullptr;
    if (!settings || !gallery.Tap(settings->gameObject()->GetComponent<Button>()))
        return gallery.Missed(name, "no settings button on the main menu");
    gallery.Frames(c_SettleFrames);
    gallery.Capture(name);
    const auto* close = FindObjectOfType<QuilloPackages::Tech::SettingsMenu::CloseSettingsButton>();
    gallery.Tap(close ? close->GetComponent<Button>() : nullptr);
    gallery.Frames(c_SettleFrames);
}

/// Each page of the shop after one purchase, so that an owned skin shows beside the locked ones.
void ShopPages(Gallery& gallery) {
    const char* pages[] = {"ShopCommon", "ShopRare", "ShopLegendary"};
    MetaScreens* meta = Meta();
    QuilloPackages::Meta::Shop::ShopView* shop = meta ? meta->shopView() : nullptr;
    if (!shop || !gallery.Tap(ReadyMenuButton(MenuButton::Shop))) {
        for (const char* page : pages) gallery.Missed(page, "no shop button on the main menu");
        return;
    }
    gallery.DrawnFrames(SkinPortraitStudio::c_SettleFrames + 1);
    gallery.Frames(c_SettleFrames);
    gallery.Tap(shop->buttonPayment);
    gallery.Until([shop] { return !shop->RouletteRunning(); });
    gallery.Frames(c_SettleFrames);
    for (size_t page = 0; page < std::size(pages); ++page) {
        if (page > 0) {
            gallery.Tap(shop->nextPage);
            gallery.Frames(c_SettleFrames);
        }
        gallery.Capture(pages[page]);
    }
    gallery.Tap(meta->closeButton());
    gallery.Frames(c_SettleFrames);
}

void DebugPanelScreen(Gallery& gallery) {
    const DebugPanel panel("Debug options", DebugOptions::Current().Entries());
    DebugUi::SetVisible(true);
    gallery.Frames(1);
    gallery.Capture("DebugPanel");
    DebugUi::SetVisible(false);
}

/// Taps the end screen's Continue and waits for the next main menu.
template <class T> void Continue(Gallery& gallery) {
    gallery.Tap(ContinueButton<T>());
    gallery.Until(MenuReady);
}

void ClassicGame(Gallery& gallery) {
    if (!gallery.Until(MenuReady)) return gallery.Missed("MainMenu", "the main menu never came");
    AddCoins();
    gallery.Frames(c_CollectFrames);
    gallery.Capture("MainMenu");
    SettingsPopUp(gallery, "Settings");
    ShopPages(gallery);
    DebugPanelScreen(gallery);

    gallery.Race();
    gallery.CaptureWhen(
        "RaceHUD", [] { return Phase() == GamePhase::GAME; }, c_RaceFrames);
    gallery.CaptureWhen(
        "FinishZone", [] { return Human() && Human()->HasCrossedFinishLine; }, c_FinishZoneFrames);
    if (gallery.CaptureWhen("Success", [] { return ContinueButton<SuccessView>() != nullptr; }))
        Continue<SuccessView>(gallery);

    if (!gallery.RaceLast()) return gallery.Missed("Failure", "the computer racers never finished");
    gallery.CaptureWhen("Failure", [] { return ContinueButton<FailureView>() != nullptr; });
}

void UpgradeMenu(Gallery& gallery) {
    if (!gallery.Until([] { return MenuReady() && Settled<IncrementalMainMenuView>(); }))
        return gallery.Missed("UpgradeMenu", "the upgrade cohort's menu never came");
    AddCoins();
    gallery.Frames(c_CollectFrames);
    gallery.Capture("UpgradeMenu");
}

void PinballStart(Gallery& gallery) {
    if (!gallery.Until(MenuReady)) return gallery.Missed("StartScreen", "the main menu never came");
    gallery.Tap(ReadyMenuButton(MenuButton::Play));
    gallery.CaptureWhen("StartScreen", Settled<StartView>, c_SettleFrames);
}

/// The rewarded offer to race the round again, when it shows.
const RewardedVideoView* ShownOffer() {
    const RewardedVideoView* offer = RewardedVideoView::Instance();
    return offer && offer->Visible() ? offer : nullptr;
}

/// A round won, then one lost: the offer to race it again, declined, and the round's failure screen.
void EliminationRace(Gallery& gallery) {
    gallery.Until(MenuReady);
    gallery.Race();
    if (gallery.CaptureWhen("EliminationSuccess", [] { return ContinueButton<EliminationSuccessView>() != nullptr; }))
        Continue<EliminationSuccessView>(gallery);
    if (!gallery.RaceLast()) return gallery.Missed("EliminationFailure", "the computer racers never finished");
    if (gallery.CaptureWhen(
            "RewardedOffer", [] { return ShownOffer() != nullptr; }, c_SettleFrames))
        gallery.Tap(ShownOffer()->m_SkipButton);
    gallery.CaptureWhen("EliminationFailure", [] { return ContinueButton<EliminationFailureView>() != nullptr; });
}

using Stage = void (*)(Gallery&);
const Stage c_Stages[] = {ClassicGame, UpgradeMenu, PinballStart, EliminationRace};
}  // namespace

const std::vector<std::string>& GalleryCohorts() {
    static const std::vector<std::string> cohorts{"", "Incremental1", "PinballStart", "EliminationRace"};
    return cohorts;
}

int RunGalleryStage(Engine& engine, size_t stage, const GalleryOptions& options) {
    WindowOptions windowOptions;
    windowOptions.size = options.size;
    windowOptions.offscreen = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (!window) {
        std::cerr << "screens: " << error << "\n";
        return 1;
    }
    engine.LoadSceneNow(c_LauncherScene);
    Gallery gallery(engine, *window, options);
    c_Stages[stage](gallery);
    engine.SendApplicationQuit();
    return 0;
}
