/*
 * Holds one process-wide table of 32 layer names, which the lookups read and LayerSettings::Apply
 * overwrites, so a project's own name is found only after Apply or SetLayerName has run.
 */
#include "platform/core/Layers.h"

#include <array>

#include "platform/core/Archive.h"

namespace {
// Built on the first call; an index not set here, such as 3, stays empty and counts as unnamed.
std::array<std::string, LayerMask::c_LayerCount>& Names() {
    static std::array<std::string, LayerMask::c_LayerCount> names = [] {
        std::array<std::string, LayerMask::c_LayerCount> builtIn;
        builtIn[0] = "Default";
        builtIn[1] = "TransparentFX";
        builtIn[2] = "Ignore Raycast";
        builtIn[4] = "Water";
        builtIn[5] = "UI";
        return builtIn;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // The lowest index wins when layers share a name, and an empty name never matches an unnamed
    // slot.
    for (int i = 0; i < c_LayerCount; ++i)
        if (!name.empty() && Names()[size_t(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < c_LayerCount ? Names()[size_t(layer)] : none;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // "Default" and "UI" give 1 << 0 | 1 << 5 = 33.
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < c_LayerCount) Names()[size_t(layer)] = std::move(name);
}

void LayerSettings::Visit(Archive& archive) { archive.Field("m_Layers", m_Layers); }

void LayerSettings::Apply() const {
    for (size_t i = 0; i < m_Layers.size() && i < size_t(LayerMask::c_LayerCount); ++i)
        if (!m_Layers[i].empty()) LayerMask::SetLayerName(int(i), m_Layers[i]);
}

REGISTER_ASSET(LayerSettings)
