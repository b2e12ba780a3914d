#pragma once
#include <string>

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
    /// The player's language: the `--lang` option, else the locale (e.g. "en"); "en" when unknown.
    static std::string systemLanguage();
    static void SetSystemLanguage(std::string language);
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
