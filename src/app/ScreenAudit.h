#pragma once
#include <string>
#include <utility>
#include <vector>

/// What a reviewer checks on a screen as last drawn: the texts it shows, the texts and buttons that overlap
/// one another, and those that leave the window. Measured over every screen-space canvas, in window pixels;
/// a text counts by the extent of its laid-out lines, a button by its rectangle. Whatever a full-window veil or
/// touch blocker drawn later covers is out of sight and counts for nothing; a text or button inside another
/// (a caption on its button) does not overlap it.
struct ScreenAudit {
    std::vector<std::pair<std::string, std::string>> overlaps;
    std::vector<std::string> offscreen;
    /// The texts as they are set, rich-text tags included, in drawing order.
    std::vector<std::string> texts;
};

/// Measures the canvases as the last frame drew them (call after a render).
ScreenAudit AuditScreen();
