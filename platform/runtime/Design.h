#pragma once

#include "canvas/Geometry.h"
#include "kit/ButtonEx.h"
#include "kit/LabelEx.h"
#include "kit/WindowEx.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace blanktext {

enum class ElementType { WindowEx, ButtonEx, LabelEx, EditboxEx, ComboboxEx };

struct EventBinding {
    int event = 0;
    std::string handler;
};

// One control of a window design.
struct UnitDesign {
    std::uint32_t id = 0;
    ElementType type = ElementType::ButtonEx;
    std::string name;
    Rect place;
    bool visible = true;
    bool disabled = false;
    // The element's stored settings; none means the kit's defaults.
    std::variant<std::monostate, WindowSkinSettings, ButtonSettings, LabelSettings> settings;
    std::vector<EventBinding> bindings;
};

struct WindowDesign {
    std::uint32_t id = 0;
    std::uint32_t unit_id = 0;
    Rect place;             // the stored left, top, width, height
    std::string title;
    int position = 0;       // 0 at left/top, 1 centred on the screen, 2 minimized, 3 maximized
    bool visible = true;
    bool minimize_allowed = true;
    bool maximize_allowed = false;
    bool esc_closes = false;
    std::vector<EventBinding> bindings;
    // Topmost first, as the design lists them; they are created from the last to the first.
    std::vector<UnitDesign> units;
};

struct Design {
    std::vector<WindowDesign> windows;

    const WindowDesign* Find(std::uint32_t window_id) const;
};

// Reads a window design; nothing when it cannot be read.
std::optional<Design> ParseDesign(std::string_view json);

}
