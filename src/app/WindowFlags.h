#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "platform/window/Window.h"

/// A WIDTHxHEIGHT argument of --size; throws CLI's validation error naming the option when it is not one.
Vector2Int ParseWindowSize(const std::string& text);

/// Adds --size WxH, --no-vsync, --offscreen, --frames N, --screenshot PATH and --frame-stats to a command.
/// The options object is written while parsing, so it must outlive the parse.
void AddWindowOptions(CLI::App& command, WindowOptions& options);
