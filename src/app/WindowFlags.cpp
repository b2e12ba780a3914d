/*
 * Declares the window's command-line options on a CLI11 command. Parsing writes the values
 * straight into the caller's objects, and an option that is not given leaves its field as it was.
 * AddWindowOptions takes its size option from AddSizeOption, which other commands can use alone.
 */
#include "app/WindowFlags.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/render/GlRenderer.h"

void AddSizeOption(CLI::App& command, Vector2Int& size, bool* chosen) {
    command
        .add_option_function<std::string>(
            "--size",
            [&size, chosen](const std::string& text) {
                int width = 0, height = 0;
                char separator = 0, rest = 0;
                // The last %c is there to catch trailing text: "540x960" gives 3 conversions,
                // "540x960px" gives 4 and "540" gives 1, so just the first passes.
                if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 ||
                    (separator != 'x' && separator != 'X') || width < 1 || height < 1)
                    throw CLI::ValidationError("--size",
                                               "expected WIDTHxHEIGHT in pixels, e.g. 540x960, got '" + text + "'");
                // Reached after all checks, so a rejected text changes neither value.
                size = {width, height};
                if (chosen) *chosen = true;
            },
            "size in pixels, WIDTHxHEIGHT")
        ->type_name("WxH");
}

void AddWindowOptions(CLI::App& command, WindowOptions& options) {
    // sizeChosen tells a size that was asked for from an equal default.
    AddSizeOption(command, options.size, &options.sizeChosen);
    command.add_flag("--fullscreen", options.fullscreen, "desktop fullscreen (F11 switches)");
    // The field is positive and the flag negative, so the callback clears it, however often the
    // flag is repeated.
    command.add_flag_function(
        "--no-vsync", [&options](std::int64_t) { options.vsync = false; },
        "do not wait for the display between frames");
    command.add_flag("--offscreen", options.offscreen, "draw without a display (SDL's offscreen driver)");
    // Zero and negative counts are refused.
    command.add_option("--frames", options.frames, "quit after this many frames")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    command.add_option("--screenshot", options.screenshot, "write the last frame to this PNG file");
    // The help text spells out the lower limit, so keep it in step with c_MinRenderScale.
    command
        .add_option("--render-scale", options.renderScale,
                    "draw the scene at this share of the window's width and height, 0.25 to 1 (default: all of "
                    "it, less on a software rasteriser)")
        ->check(CLI::Range(c_MinRenderScale, 1.f));
    command.add_flag("--frame-stats", options.frameStats,
                     "at exit print one JSON line: fps, p50/p99/max frame ms, mean draw calls and triangles");
}
