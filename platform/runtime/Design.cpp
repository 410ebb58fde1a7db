#include "runtime/Design.h"

#include <nlohmann/json.hpp>

namespace blanktext {

namespace {

using Json = nlohmann::json;

std::uint32_t ParseNumber(const Json& value)
{
    if (value.is_string())
        return static_cast<std::uint32_t>(std::stoul(value.get<std::string>(), nullptr, 0));
    return value.get<std::uint32_t>();
}

// Colours in settings are Windows colour values (red in the low byte) unless stored as ARGB.
Argb ColourRef(const Json& settings, const char* key, Argb fallback)
{
    return settings.contains(key) ? Argb::FromColorRef(ParseNumber(settings.at(key))) : fallback;
}

Argb ColourArgb(const Json& settings, const char* key, Argb fallback)
{
    return settings.contains(key) ? Argb::FromArgb(ParseNumber(settings.at(key))) : fallback;
}

template<typename T>
T Value(const Json& settings, const char* key, T fallback)
{
    return settings.contains(key) ? settings.at(key).get<T>() : fallback;
}

SkinFont ParseFont(const Json& settings, const char* key)
{
    if (!settings.contains(key))
        return SkinFont::Standard1();
    const Json& font = settings.at(key);
    if (font.is_string()) {
        const std::string name = font.get<std::string>();
        if (name == "standard-2")
            return SkinFont::Standard2();
        if (name == "standard-3")
            return SkinFont::Standard3();
        if (name == "standard-1")
            return SkinFont::Standard1();
        throw std::invalid_argument("unknown standard font " + name);
    }
    SkinFont skin_font;
    skin_font.face = Value<std::string>(font, "face", "");
    skin_font.size = Value(font, "size", 12);
    skin_font.style = Value(font, "style", 0);
    skin_font.text_opacity = Value(font, "opacity", 254);
    skin_font.render_mode = Value(font, "render", 0);
    skin_font.effect = font.contains("effect") ? ParseNumber(font.at("effect")) : 0;
    skin_font.effect_colour = ColourRef(font, "effect_colour", {255, 255, 255, 255});
    skin_font.effect_opacity = Value(font, "effect_opacity", 235);
    return skin_font;
}

ButtonSettings ParseButton(const Json& settings)
{
    ButtonSettings button;
    button.caption = Value<std::string>(settings, "caption", "");
    button.font = ParseFont(settings, "font");
    button.text_colour = ColourRef(settings, "text_colour", button.text_colour);
    return button;
}

LabelSettings ParseLabel(const Json& settings)
{
    LabelSettings label;
    label.caption = Value<std::string>(settings, "caption", "");
    label.font = ParseFont(settings, "font");
    label.text_colour = ColourRef(settings, "text_colour", label.text_colour);
    label.alignment = Value(settings, "alignment", label.alignment);
    label.word_wrap = Value(settings, "word_wrap", label.word_wrap);
    label.background = ColourArgb(settings, "background", label.background);
    return label;
}

WindowSkinSettings ParseWindowSkin(const Json& settings)
{
    WindowSkinSettings skin;
    skin.border_type = Value(settings, "border_type", skin.border_type);
    skin.outer_ring = ColourArgb(settings, "outer_ring", skin.outer_ring);
    skin.inner_ring = ColourArgb(settings, "inner_ring", skin.inner_ring);
    skin.move_mode = Value(settings, "move_mode", skin.move_mode);
    skin.show_icon = Value(settings, "show_icon", skin.show_icon);
    skin.show_title = Value(settings, "show_title", skin.show_title);
    skin.show_caption_buttons = Value(settings, "show_caption_buttons", skin.show_caption_buttons);
    skin.resize_by_edges = Value(settings, "resize_by_edges", skin.resize_by_edges);
    skin.controls_cover_caption = Value(settings, "controls_cover_caption", skin.controls_cover_caption);
    return skin;
}

ElementType ParseType(const std::string& name)
{
    static const std::pair<const char*, ElementType> kTypes[] = {
        {"WindowEx", ElementType::WindowEx},   {"ButtonEx", ElementType::ButtonEx},
        {"LabelEx", ElementType::LabelEx},     {"EditboxEx", ElementType::EditboxEx},
        {"ComboboxEx", ElementType::ComboboxEx},
    };
    for (const auto& [type_name, type] : kTypes)
        if (name == type_name)
            return type;
    throw std::invalid_argument("unknown element type " + name);
}

std::vector<EventBinding> ParseBindings(const Json& unit)
{
    std::vector<EventBinding> bindings;
    if (unit.contains("bindings"))
        for (const Json& binding : unit.at("bindings"))
            bindings.push_back({binding.at("event").get<int>(), binding.at("handler").get<std::string>()});
    return bindings;
}

UnitDesign ParseUnit(const Json& json)
{
    UnitDesign unit;
    unit.id = ParseNumber(json.at("id"));
    unit.type = ParseType(json.at("type").get<std::string>());
    unit.name = Value<std::string>(json, "name", "");
    const Json& place = json.at("place");
    unit.place = {place.at(0).get<int>(), place.at(1).get<int>(), place.at(2).get<int>(), place.at(3).get<int>()};
    unit.bindings = ParseBindings(json);
    if (!json.contains("settings"))
        return unit;
    const Json& settings = json.at("settings");
    unit.visible = Value(settings, "visible", true);
    unit.disabled = Value(settings, "disabled", false);
    switch (unit.type) {
    case ElementType::WindowEx:
        unit.settings = ParseWindowSkin(settings);
        break;
    case ElementType::ButtonEx:
        unit.settings = ParseButton(settings);
        break;
    case ElementType::LabelEx:
        unit.settings = ParseLabel(settings);
        break;
    case ElementType::EditboxEx:
    case ElementType::ComboboxEx:
        break;
    }
    return unit;
}

WindowDesign ParseWindow(const Json& json)
{
    WindowDesign window;
    window.id = ParseNumber(json.at("id"));
    window.unit_id = ParseNumber(json.at("unit"));
    const Json& settings = json.at("settings");
    window.place = {Value(settings, "left", 0), Value(settings, "top", 0), Value(settings, "width", 0),
                    Value(settings, "height", 0)};
    window.title = Value<std::string>(settings, "title", "");
    window.position = Value(settings, "position", 0);
    window.visible = Value(settings, "visible", true);
    window.minimize_allowed = Value(settings, "minimize_allowed", true);
    window.maximize_allowed = Value(settings, "maximize_allowed", true);
    window.esc_closes = Value(settings, "esc_closes", false);
    window.bindings = ParseBindings(json);
    for (const Json& unit : json.at("units"))
        window.units.push_back(ParseUnit(unit));
    return window;
}

}

const WindowDesign* Design::Find(std::uint32_t window_id) const
{
    for (const WindowDesign& window : windows)
        if (window.id == window_id)
            return &window;
    return nullptr;
}

std::optional<Design> ParseDesign(std::string_view json)
{
    try {
        const Json document = Json::parse(json);
        Design design;
        for (const Json& window : document.at("windows"))
            design.windows.push_back(ParseWindow(window));
        return design;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}
