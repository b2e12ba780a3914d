#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Event.h"

/// An editable value of an options panel: read every drawn frame, written when the developer edits it.
template <class T> struct DebugOption {
    std::function<T()> get;
    std::function<void(T)> set;
};

/// An option picked from named values; the value is the index into names.
struct DebugChoice {
    std::vector<std::string> names;
    DebugOption<int> value;
};

/// A button.
struct DebugAction {
    std::function<void()> run;
};

/// A line of read-only text, e.g. what the last action did; hidden while empty.
struct DebugNote {
    std::function<std::string()> text;
};

/// One entry of an options panel, listed under its category.
struct DebugEntry {
    using Body = std::variant<DebugOption<bool>, DebugOption<int>, DebugOption<float>, DebugOption<Color>, DebugChoice,
                              DebugAction, DebugNote>;
    /// Limits of a number option; a maximum not above the minimum means none.
    struct Range {
        float min = 0;
        float max = 0;
        float step = 0;
    };

    std::string category;
    std::string name;
    Body body;
    Range range;
};

/// Lists entries in the debug overlay, grouped by category in the order the categories first appear, each
/// entry in its given order: options as fields, actions as buttons. Values are read again every drawn frame,
/// so a change the game makes behind the panel's back shows at once. Drawn while it lives.
class DebugPanel {
public:
    DebugPanel(std::string title, std::vector<DebugEntry> entries);

private:
    void Draw() const;

    std::string m_Title;
    std::vector<DebugEntry> m_Entries;
    Subscription m_OnDraw;
};
