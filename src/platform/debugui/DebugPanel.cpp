/*
 * Draws a window of debug entries, grouped by category, each time DebugUi raises its draw event.
 * The constructor subscribes Draw, which visits each entry's body and so selects the DrawBody
 * overload for its kind. Options are read through their getters on each draw and written back only
 * when the widget reports an edit, so the panel keeps no copy of the values.
 */
#include "platform/debugui/DebugPanel.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>

#include "platform/debugui/DebugUi.h"

namespace {
// Below the frame-time window, wide enough for the longest entry name beside its field in the portrait window.
const ImVec2 c_PanelPosition{8, 52};
// A height of 0 lets ImGui fit the window to its content.
const ImVec2 c_PanelSize{524, 0};
// Share of the panel's width the fields take; the entry names take the rest.
constexpr float c_FieldShare = 0.45f;

// Equal or reversed bounds mean no limits, which also keeps std::clamp from getting a minimum
// above its maximum.
bool HasRange(const DebugEntry::Range& range) { return range.max > range.min; }

float Clamp(float value, const DebugEntry::Range& range) {
    return HasRange(range) ? std::clamp(value, range.min, range.max) : value;
}

void DrawBody(const DebugEntry& entry, const DebugOption<bool>& option) {
    bool value = option.get();
    if (ImGui::Checkbox(entry.name.c_str(), &value)) option.set(value);
}

void DrawBody(const DebugEntry& entry, const DebugOption<int>& option) {
    int value = option.get();
    if (ImGui::InputInt(entry.name.c_str(), &value)) option.set(value);
}

void DrawBody(const DebugEntry& entry, const DebugOption<float>& option) {
    float value = option.get();
    // The fast step is ten times the normal one: a step of 0.1 gives 1. Typed values are clamped
    // before they reach the option.
    if (ImGui::InputFloat(entry.name.c_str(), &value, entry.range.step, entry.range.step * 10, "%.3f"))
        option.set(Clamp(value, entry.range));
    if (HasRange(entry.range)) {
        ImGui::SameLine();
        ImGui::TextDisabled("%g..%g", double(entry.range.min), double(entry.range.max));
    }
}

void DrawBody(const DebugEntry& entry, const DebugOption<Color>& option) {
    const Color color = option.get();
    float rgba[4] = {color.r, color.g, color.b, color.a};
    if (ImGui::ColorEdit4(entry.name.c_str(), rgba, ImGuiColorEditFlags_Float))
        option.set(Color{rgba[0], rgba[1], rgba[2], rgba[3]});
}

void DrawBody(const DebugEntry& entry, const DebugChoice& choice) {
    const int value = choice.value.get();
    // A value outside the names is shown as "?" and stays unchanged until a name is picked.
    const bool known = value >= 0 && size_t(value) < choice.names.size();
    if (!ImGui::BeginCombo(entry.name.c_str(), known ? choice.names[size_t(value)].c_str() : "?")) return;
    for (size_t i = 0; i < choice.names.size(); ++i)
        if (ImGui::Selectable(choice.names[i].c_str(), int(i) == value)) choice.value.set(int(i));
    // ImGui requires this only after BeginCombo returned true, hence the early return above.
    ImGui::EndCombo();
}

void DrawBody(const DebugEntry& entry, const DebugAction& action) {
    if (ImGui::Button(entry.name.c_str())) action.run();
}

void DrawBody(const DebugEntry&, const DebugNote& note) {
    const std::string text = note.text();
    // Passed as an argument, so a percent sign in the note is not read as a format.
    if (!text.empty()) ImGui::TextWrapped("%s", text.c_str());
}
}  // namespace

// The callback captures this, so the panel must keep its address while subscribed.
DebugPanel::DebugPanel(std::string title, std::vector<DebugEntry> entries)
    : m_Title(std::move(title)),
      m_Entries(std::move(entries)),
      m_OnDraw(DebugUi::onDraw().Subscribe([this] { Draw(); })) {}

void DebugPanel::Draw() const {
    // Applies only when ImGui has no remembered placement, so a window the user moved stays put.
    ImGui::SetNextWindowPos(c_PanelPosition, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(c_PanelSize, ImGuiCond_FirstUseEver);
    if (ImGui::Begin(m_Title.c_str())) {
        ImGui::PushItemWidth(ImGui::GetWindowWidth() * c_FieldShare);
        // Categories keep the order of first appearance: entries in A, B, A give the headers A and
        // B, with both A entries under the first.
        std::vector<std::string_view> categories;
        for (const DebugEntry& entry : m_Entries)
            if (std::find(categories.begin(), categories.end(), entry.category) == categories.end())
                categories.push_back(entry.category);
        for (std::string_view category : categories) {
            if (!ImGui::CollapsingHeader(std::string(category).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const DebugEntry& entry : m_Entries) {
                if (entry.category != category) continue;
                // ImGui identifies widgets by label, so the entry's address keeps equal names
                // apart.
                ImGui::PushID(&entry);
                std::visit([&entry](const auto& body) { DrawBody(entry, body); }, entry.body);
                ImGui::PopID();
            }
        }
        ImGui::PopItemWidth();
    }
    // Must be called even when Begin returns false for a collapsed window.
    ImGui::End();
}
