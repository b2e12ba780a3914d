#pragma once
#include "game/flow/EGameMode.h"
#include "game/flow/StartMode.h"

class WorldGenerator;
struct WindowOptions;

/// `tumbleleg levels`: composes the courses of levels from..to as the game would for that mode and start, and
/// prints each one, as text or, with json, as a JSON array with one course per line, with the warnings its
/// composition logged. Needs a running engine and the assets folder set; the saved level is left as it was.
/// Returns the process exit code.
int RunLevelsReport(int fromLevel, int toLevel, bool json, EGameMode mode, StartMode start);

/// The saved level's course on all four lanes in its zoning theme, composed for the course view; null after an
/// error line when a prefab is missing. Needs a running engine and the assets folder set.
WorldGenerator* ComposeViewedCourse();

/// `tumbleleg view` without a prefab: the course of the saved level on all four lanes, in its zoning
/// theme, under the orbit camera. Needs a running engine and the assets folder set.
int RunCourseView(const WindowOptions& options);
