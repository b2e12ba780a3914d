#include "app/Session.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "framework/localization/Localization.h"
#include "game/flow/Constants.h"
#include "game/flow/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "publisher/WindowPublisherPresenter.h"

namespace fs = std::filesystem;

namespace {
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
}  // namespace

std::optional<fs::path> AssetsFolderNear(const fs::path& executableFolder) {
    std::error_code ec;
    // Installed, the binary is PREFIX/games/tumbleleg and its assets PREFIX/share/tumbleleg; a build folder
    // sits inside the checkout, beside its assets.
    for (const fs::path& candidate : {executableFolder.parent_path() / "share/tumbleleg",
                                      executableFolder.parent_path() / "assets", executableFolder / "assets"})
        if (fs::is_directory(candidate, ec)) return candidate;
    return std::nullopt;
}

std::optional<fs::path> WindowIconNear(const fs::path& executableFolder) {
    constexpr const char* c_Icon = "64x64/apps/tumbleleg.png";
    std::error_code ec;
    for (const fs::path& candidate :
         {executableFolder.parent_path() / "share/icons/hicolor" / c_Icon, executableFolder / "icons" / c_Icon})
        if (fs::is_regular_file(candidate, ec)) return candidate;
    return std::nullopt;
}

fs::path FindWindowIcon() { return WindowIconNear(ExecutableFolder()).value_or(fs::path()); }

fs::path FindAssetsFolder(const std::optional<std::string>& option) {
    if (option) return *option;
    if (const char* env = std::getenv("TUMBLELEG_ASSETS"); env && *env) return env;
    if (std::optional<fs::path> near = AssetsFolderNear(ExecutableFolder())) return *near;
    return fs::path(TUMBLELEG_SOURCE_DIR) / "assets";
}

bool StartSession(const SessionOptions& options, bool headless) {
    const fs::path folder = DataFolder::Resolve(options.dataDir, headless);
    std::string error;
    if (folder.empty() || !DataFolder::Prepare(folder, error)) {
        std::cerr << "tumbleleg: " << (error.empty() ? "no data folder can be found" : error) << "\n";
        return false;
    }
    DataFolder::SetCurrent(folder);
    // A purchase a crash interrupted is completed before either store it spans is read.
    DataFolder::ReplayJournal();
    PlayerPrefs::Load(folder / PlayerPrefs::c_FileName);

    LocalPublisherSettings publisher;
    publisher.cohort = ResolveCohort(options.cohort);
    publisher.rewardedVideo = ParseRewardedVideoAvailability(options.rewarded).value();
    publisher.consentApplies = ParseConsentApplicability(options.consent).value();
    publisher.ads = ParseAdInventory(options.ads).value();
    auto backend = std::make_unique<LocalPublisherBackend>(publisher);
    // A window shows the publisher's menus, the bonus moment and any placeholder ads; headless runs close them at
    // once.
    if (!headless) {
        auto presenter = std::make_unique<WindowPublisherPresenter>(
            std::vector<std::string>(Constants::AbTest::c_All.begin(), Constants::AbTest::c_All.end()));
        presenter->SetTranslator([](const std::string& key) {
            const QuilloPackages::Tool::Localization* loca = QuilloPackages::Tool::Localization::instance();
            return loca ? loca->GetTranslation(key) : key;
        });
        backend->SetPresenter(std::move(presenter));
    }
    PublisherSdk::SetBackend(std::move(backend));

    Resources::SetRoot(FindAssetsFolder(options.assetsDir));

    // A language asked for on the command line wins over the one the player chose in the settings.
    if (options.language)
        Application::SetSystemLanguage(*options.language);
    else if (PlayerPrefs::HasKey(QuilloPackages::Tool::Localization::c_LanguageKey))
        Application::SetSystemLanguage(PlayerPrefs::GetString(QuilloPackages::Tool::Localization::c_LanguageKey));
    if (options.seed) Random::InitRunState(*options.seed);
    if (options.level) PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, *options.level);
    return true;
}

void EndSession() {
    PlayerPrefs::SaveIfDirty();
    // What a headless run wrote served only that run.
    DataFolder::RemoveTemporary(DataFolder::Current());
    // A later session in this process starts as a fresh one would.
    ProcessReset::ResetAll();
}
