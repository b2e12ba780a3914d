#pragma once

#include <string>

/// SDL is opened when the game first wants a window, the sound device or a gamepad, not when the program starts:
/// Debian's SDL brings some fifty libraries with it, which a headless run would load for nothing.
namespace SdlLibrary {
/// Opens SDL if it is not open yet; false, with the reason in `error`, when it cannot be loaded.
bool Load(std::string& error);
}  // namespace SdlLibrary
