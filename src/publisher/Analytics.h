#pragma once
#include <string>

/// The analytics service the game sends its level design events to ("level007_start").
class Analytics {
public:
    Analytics() = delete;

    static void NewDesignEvent(const std::string& eventName);
};
