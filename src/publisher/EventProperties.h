#pragma once
#include <map>
#include <string>
#include <variant>

/// One value of an analytics event: the game sends 32-bit integers and strings.
using EventValue = std::variant<int, std::string>;
/// Properties of an analytics event, by key; ordered so that reports are written in a stable order.
using EventProperties = std::map<std::string, EventValue>;
