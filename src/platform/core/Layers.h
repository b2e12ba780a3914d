#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ScriptableObject.h"

/// Layer names by index (0…31). The built-in ones exist from the start; the project's own come from
/// the "Settings/Layers" asset.
namespace LayerMask {
constexpr int c_LayerCount = 32;
/// −1 for a name no layer has.
int NameToLayer(std::string_view name);
/// "" for an unnamed layer.
const std::string& LayerToName(int layer);
/// The bit mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
void SetLayerName(int layer, std::string name);
}  // namespace LayerMask

/// The asset that names the project's layers (index = layer number; empty entries keep the default).
class LayerSettings : public ScriptableObject {
public:
    static constexpr const char* c_ResourcePath = "Settings/Layers";
    std::vector<std::string> m_Layers;
    void Visit(Archive& archive) override;
    /// Writes the names into the layer table.
    void Apply() const;
};
