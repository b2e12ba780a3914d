/*
 * Checks how the window flags turn into WindowOptions, with one parameterised test case for each
 * argument list. A case holds the arguments, whether they are accepted and the values expected
 * afterwards; the test binds a fresh CLI11 app to fresh options, parses, and compares. The
 * arguments also identify the case in failure messages and in the test's name.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/WindowFlags.h"
#include "support/CaseName.h"

namespace {

struct OptionsCase {
    std::vector<std::string> arguments;
    bool accepted;
    Vector2Int size;
    bool vsync;
    bool offscreen;
    int frames;
    std::string screenshot;
    // Stays 0 when no scale is given. As 0 is below the smallest accepted scale, it cannot be
    // mistaken for a chosen one.
    float renderScale = 0.f;
};

std::string Arguments(const OptionsCase& c) {
    std::string joined;
    for (const std::string& argument : c.arguments) joined += (joined.empty() ? "" : " ") + argument;
    return joined;
}
// GoogleTest finds this by its name and parameter type when it prints a case; without it the
// struct would show as raw bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << '"' << Arguments(c) << '"'; }

class WindowOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(WindowOptionsTest, ParsesTheWindowFlags) {
    const OptionsCase& c = GetParam();
    CLI::App app("play");
    WindowOptions options;
    AddWindowOptions(app, options);
    std::vector<std::string> reversed(c.arguments.rbegin(), c.arguments.rend());  // CLI11 takes them last first
    bool accepted = true;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError&) {
        accepted = false;
    }
    ASSERT_EQ(accepted, c.accepted);
    // A refused case ends here, so the size, vsync and other values in its row are fillers that
    // nothing compares.
    if (!accepted) return;
    EXPECT_EQ(options.size, c.size);
    EXPECT_EQ(options.vsync, c.vsync);
    EXPECT_EQ(options.offscreen, c.offscreen);
    EXPECT_EQ(options.frames, c.frames);
    EXPECT_EQ(options.screenshot, c.screenshot);
    EXPECT_EQ(options.renderScale, c.renderScale);
}

// GoogleTest needs unique names within a suite, and these derive from the arguments, so no two
// cases may share an argument list.
INSTANTIATE_TEST_SUITE_P(
    Flags, WindowOptionsTest,
    ::testing::Values(
        // Defaults: a portrait phone window that runs until closed.
        OptionsCase{{}, true, {540, 960}, true, false, -1, ""},
        OptionsCase{{"--size", "1080x1920", "--no-vsync"}, true, {1080, 1920}, false, false, -1, ""},
        OptionsCase{
            {"--offscreen", "--frames", "30", "--screenshot", "out.png"}, true, {540, 960}, true, true, 30, "out.png"},
        OptionsCase{{"--size", "640X480"}, true, {640, 480}, true, false, -1, ""},
        // Malformed sizes and frame counts are refused.
        OptionsCase{{"--size", "540"}, false, {}, true, false, -1, ""},
        OptionsCase{{"--size", "0x960"}, false, {}, true, false, -1, ""},
        OptionsCase{{"--size", "540x960px"}, false, {}, true, false, -1, ""},
        OptionsCase{{"--frames", "0"}, false, {}, true, false, -1, ""},
        OptionsCase{{"--frames", "many"}, false, {}, true, false, -1, ""},
        // The render scale, within a quarter and all the pixels.
        OptionsCase{{"--render-scale", "0.5"}, true, {540, 960}, true, false, -1, "", 0.5f},
        OptionsCase{{"--render-scale", "0.1"}, false, {}, true, false, -1, ""},
        OptionsCase{{"--render-scale", "2"}, false, {}, true, false, -1, ""}),
    [](const auto& info) { return CaseName(Arguments(info.param)); });

}  // namespace
