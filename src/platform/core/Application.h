#pragma once
#include <string>
#include <string_view>

/// Facts about the running application and the requests it takes.
class Application {
public:
    /// Frames per second the window driver aims for; −1 means the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// Ends the main loop after the current frame; components receive OnApplicationQuit.
    static void Quit();
    /// The persistent data folder of this run.
    static std::string persistentDataPath();
    /// The game's name, as stores and save keys know it.
    static std::string productName();
    /// "desktop" on this platform.
    static std::string platform();
    /// The player's language code, lower case: the `--lang` option, else the locale (e.g. "en" for
    /// "en_GB.UTF-8"); "en" when unknown.
    static std::string systemLanguage();
    /// Takes the language part of a code or locale ("fr", "fr_FR", "FR-ca" all give "fr"); an empty one
    /// returns to the locale.
    static void SetSystemLanguage(std::string_view language);
    /// Total system memory in megabytes (0 when unknown).
    static int systemMemorySize();
    /// False in headless runs.
    static bool hasWindow();
    static void SetHasWindow(bool hasWindow);
};

/// Scenes by build index: 0 is the launcher scene, 1 the game scene.
class SceneManager {
public:
    /// Replaces the loaded scenes at the end of the frame.
    static void LoadScene(int buildIndex);
    static int sceneCount();
};
