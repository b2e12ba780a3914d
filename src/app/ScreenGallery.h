#pragma once
#include <string>
#include <vector>

#include "platform/math/Types.h"

class Engine;

/// Where `tumbleleg screens` puts its pictures and at which window size it draws them.
struct GalleryOptions {
    std::string outFolder;
    Vector2Int size{540, 960};
};

/// The cohort of each run of the game scene that the gallery makes; together they reach every screen: the
/// classic game (none), the upgrade cohort, the pinball start and the elimination race.
const std::vector<std::string>& GalleryCohorts();

/// Runs one stage (an index into GalleryCohorts) in the engine (the game's scenes registered, nothing loaded yet)
/// through an offscreen window: it plays the game as a player would (the bot races), writes `NAME.png` of each screen
/// it reaches into the out folder and prints one JSON line per screen with what it measured there (see ScreenAudit), or
/// with an "error" when the screen could not be reached. Returns 1 when the window could not open, else 0.
int RunGalleryStage(Engine& engine, size_t stage, const GalleryOptions& options);
