/*
 * Answers questions about the running process, partly from values held in file-level variables and
 * partly from the environment and the operating system, and passes quit and scene requests on to
 * the Engine singleton. The language is resolved lazily: an empty stored code means "not resolved
 * yet", so the next query reads the locale and keeps the result until a setter call replaces it.
 */
#include "platform/core/Application.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/ProcessReset.h"
#include "platform/io/DataFolder.h"

namespace {
int s_TargetFrameRate = -1;
bool s_HasWindow = false;
// Read from the locale when first asked; a language set by a run's --lang must not outlive that run.
std::string s_Language;
[[maybe_unused]] const bool c_LanguageReset = ProcessReset::RegisterValue(ProcessReset::Layer::Platform, s_Language);

/// The language part of a locale or language tag, lower case: "fr" for "fr_FR.UTF-8" or "FR-ca".
std::string LanguageCode(std::string_view tag) {
    std::string language;
    for (char c : tag) {
        // Stops at the first non-letter, so "pt-BR" gives "pt" and "_FR" gives an empty string.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

std::string LanguageFromLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string language = LanguageCode(value);
        // "C" and "POSIX" name the neutral locale rather than a language, so the search moves on:
        // LC_ALL=C with LANG=de_DE.UTF-8 gives "de".
        if (language.size() >= 2 && language != "c" && language != "posix") return language;
    }
    return "en";
}
}  // namespace

int Application::targetFrameRate() { return s_TargetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { s_TargetFrameRate = framesPerSecond; }
void Application::Quit() { Engine::Get().RequestQuit(); }
std::string Application::persistentDataPath() { return DataFolder::Current().string(); }
std::string Application::productName() { return "Tumbleleg"; }

std::string Application::platform() { return "desktop"; }

std::string Application::systemLanguage() {
    if (s_Language.empty()) s_Language = LanguageFromLocale();
    return s_Language;
}

void Application::SetSystemLanguage(std::string_view language) { s_Language = LanguageCode(language); }

int Application::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf reports failure as -1, hence the sign tests. The product is widened first because
    // bytes can exceed a 32-bit long: 4194304 pages of 4096 bytes give 16384.
    return pages > 0 && pageSize > 0 ? int((static_cast<long long>(pages) * pageSize) / (1024 * 1024)) : 0;
}

bool Application::hasWindow() { return s_HasWindow; }
void Application::SetHasWindow(bool hasWindow) { s_HasWindow = hasWindow; }

void SceneManager::LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
int SceneManager::sceneCount() { return Engine::Get().sceneCount(); }
