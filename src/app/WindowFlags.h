#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "platform/window/Window.h"

/// Adds --size WxH, a window size in pixels, to a command; size (and chosen, set when the option is given) must
/// outlive the parse.
void AddSizeOption(CLI::App& command, Vector2Int& size, bool* chosen = nullptr);

/// Adds --size WxH, --fullscreen, --no-vsync, --offscreen, --frames N and --screenshot PATH to a command.
/// The options object is written while parsing, so it must outlive the parse.
void AddWindowOptions(CLI::App& command, WindowOptions& options);
