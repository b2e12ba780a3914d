#pragma once
#include <CLI/CLI.hpp>

#include "platform/window/Window.h"

/// Adds --size WxH, --no-vsync, --offscreen, --frames N, --screenshot PATH and --frame-stats to a command.
/// The options object is written while parsing, so it must outlive the parse.
void AddWindowOptions(CLI::App& command, WindowOptions& options);
