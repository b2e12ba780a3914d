/*
 * Picks a per-user folder for the log and shifts the logs of earlier runs along before Debug opens
 * a new one.
 */
#include "app/PlayLog.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

fs::path PlayLogFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) return fs::path(state) / "tumbleleg";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/state/tumbleleg";
    return {};
}

void StartPlayLog(const fs::path& folder, int runs) {
    if (folder.empty()) return;
    const fs::path log = folder / "tumbleleg.log";
    auto kept = [&](int run) { return run == 0 ? log : fs::path(log.string() + "." + std::to_string(run)); };
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::remove(kept(runs - 1), ec);
    // Goes from the oldest down so that no rename lands on a log still to be moved: with 3 runs,
    // .2 is removed, .1 becomes .2, then the plain log becomes .1.
    for (int run = runs - 2; run >= 0; --run)
        if (fs::exists(kept(run), ec)) fs::rename(kept(run), kept(run + 1), ec);
    std::string error;
    if (!Debug::SetLogFile(log, error)) return Debug::LogWarning(error + "; logging to stderr only");
    // A log read after the fact names the build it came from.
    Debug::Log("Tumbleleg " TUMBLELEG_VERSION ", logging to " + log.string());
}
