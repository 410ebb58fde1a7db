/*
 * Turns the window design's JSON into Design structures: ParseDesign parses the document,
 * ParseWindow reads each window, ParseUnit each of its controls, and a parser chosen by the unit's
 * element type reads its settings. Most missing keys fall back to the field's own default or a kit
 * built-in, while required keys such as id, type, place, units and a slot's picture are read with
 * at(), which throws. Every exception is caught in ParseDesign, which then gives nothing, so one
 * bad entry rejects the whole design.
 */
#include "runtime/Design.h"

#include "canvas/Picture.h"
#include "kit/BuiltinButtonSkin.h"

#include <nlohmann/json.hpp>

namespace blanktext {

namespace {

using Json = nlohmann::json;

// A number may be stored as a JSON number or a string; a string is read with base 0, so "0x1F"
// gives 31, "017" gives 15 and "25" gives 25, while a string with no digits throws.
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

// Only a missing key gives the fallback; a present value of the wrong JSON type throws in get and
// rejects the design.
template<typename T>
T Value(const Json& settings, const char* key, T fallback)
{
    return settings.contains(key) ? settings.at(key).get<T>() : fallback;
}

SkinFont ParseFont(const Json& settings, const char* key)
{
    // A control with no font key gets standard font 1.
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
        // An unknown name throws, which rejects the whole design.
        throw std::invalid_argument("unknown standard font " + name);
    }
    // A font given as an object fills each absent field with its default, so {"face": "X"} gives
    // size 12, style 0 and text opacity 254.
    SkinFont skin_font;
    skin_font.face = Value<std::string>(font, "face", "");
    skin_font.size = Value(font, "size", 12);
    skin_font.style = Value(font, "style", 0);
    skin_font.text_opacity = Value(font, "opacity", 254);
    skin_font.render_mode = Value(font, "render", 0);
    skin_font.effect = font.contains("effect") ? ParseNumber(font.at("effect")) : 0;
    // The effect colour is read as a Windows colour value, white when absent.
    skin_font.effect_colour = ColourRef(font, "effect_colour", {255, 255, 255, 255});
    skin_font.effect_opacity = Value(font, "effect_opacity", 235);
    return skin_font;
}

// Picture data is stored as base64 text. Characters outside the alphabet are skipped and
// the padding ends the data.
std::vector<unsigned char> DecodeBase64(std::string_view text)
{
    // Maps a base64 character to 0 to 63, or -1 for any other character, which the loop then
    // skips.
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::vector<unsigned char> bytes;
    // bits gathers the sextets, and bit_count is how many of its low bits are not yet emitted;
    // after each emit it stays below 8.
    unsigned int bits = 0;
    int bit_count = 0;
    for (char c : text) {
        if (c == '=')
            break;
        const int value = sextet(c);
        if (value < 0)
            continue;
        // Old bits shift out of the top of the unsigned value, which does no harm since a byte is
        // read only from the lowest 14 bits.
        bits = (bits << 6) | static_cast<unsigned int>(value);
        bit_count += 6;
        // Each time 8 bits are ready the top 8 of the pending ones go out; for example sextets 19
        // then 22 give 1238 with 12 pending bits, so 1238 >> 4 = 77 is emitted and 4 bits stay
        // pending. Bits left pending at the end are dropped.
        if (bit_count >= 8) {
            bit_count -= 8;
            bytes.push_back(static_cast<unsigned char>(bits >> bit_count));
        }
    }
    return bytes;
}

Insets ParseInsets(const Json& slot, const char* key)
{
    if (!slot.contains(key))
        return {};
    const Json& values = slot.at(key);
    // An insets key must hold at least four numbers, used in the stored order; fewer throw.
    return {values.at(0).get<int>(), values.at(1).get<int>(), values.at(2).get<int>(), values.at(3).get<int>()};
}

// A slot is null, or picture data with its settings. Data that is not a picture leaves the
// slot without an image.
std::optional<SkinImage> ParseSkinImage(const Json& slot)
{
    if (slot.is_null())
        return std::nullopt;
    // A non-null slot must have a picture string; it is decoded from base64 and then as a picture.
    std::optional<Bitmap> picture = DecodePicture(DecodeBase64(slot.at("picture").get<std::string>()));
    if (!picture)
        return std::nullopt;
    SkinImage image;
    image.picture = std::move(*picture);
    image.grid = ParseInsets(slot, "grid");
    image.content = ParseInsets(slot, "content");
    // The source rectangle is optional and stays at its default when absent.
    if (slot.contains("source")) {
        const Json& source = slot.at("source");
        image.source = Rect{source.at(0).get<int>(), source.at(1).get<int>(), source.at(2).get<int>(),
                            source.at(3).get<int>()};
    }
    return image;
}

SkinImageSet ParseSkinImageSet(const Json& json)
{
    SkinImageSet set;
    // Empty slots are kept as nothing, so each later slot keeps its position in the list.
    for (const Json& slot : json.at("slots"))
        set.slots.push_back(ParseSkinImage(slot));
    set.single_line = Value(json, "single_line", false);
    return set;
}

// A button's skin is the kit's built-in one, or an image set of its own.
std::shared_ptr<const SkinImageSet> ParseButtonSkin(const Json& settings)
{
    // The value is compared as JSON with the string; any other value, such as an object, is parsed
    // as the button's own image set.
    if (!settings.contains("skin") || settings.at("skin") == "builtin")
        return BuiltinButtonSkin();
    return std::make_shared<const SkinImageSet>(ParseSkinImageSet(settings.at("skin")));
}

ButtonSettings ParseButton(const Json& settings)
{
    ButtonSettings button;
    button.caption = Value<std::string>(settings, "caption", "");
    button.skin = ParseButtonSkin(settings);
    button.font = ParseFont(settings, "font");
    // Each fallback is the field's own default, so an absent key keeps what ButtonSettings starts
    // with; the label below does the same.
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

// The skin's background picture is the kit's default one, or picture data of its own.
std::shared_ptr<const Bitmap> ParseBackgroundPicture(const Json& settings)
{
    // As for buttons: absent or "builtin" gives the default picture, anything else is base64
    // picture data.
    if (!settings.contains("background_picture") || settings.at("background_picture") == "builtin")
        return DefaultWindowBackground();
    std::optional<Bitmap> picture = DecodePicture(DecodeBase64(settings.at("background_picture").get<std::string>()));
    // Data that does not decode gives an empty bitmap, not the default picture.
    return std::make_shared<const Bitmap>(picture ? std::move(*picture) : Bitmap());
}

std::vector<CaptionButtonSet> ParseCaptionButtons(const Json& settings)
{
    // Only an absent key gives the built-in buttons; an empty array gives none.
    if (!settings.contains("caption_buttons"))
        return BuiltinCaptionButtons();
    std::vector<CaptionButtonSet> sets;
    for (const Json& json : settings.at("caption_buttons")) {
        CaptionButtonSet set;
        set.images = ParseSkinImageSet(json);
        set.right_offset = Value(json, "right_offset", 0);
        set.top_offset = Value(json, "top_offset", 0);
        set.action = Value(json, "action", 0);
        sets.push_back(std::move(set));
    }
    return sets;
}

WindowSkinSettings ParseWindowSkin(const Json& settings)
{
    // Built-in pictures are drawn only where the settings name them, not made as defaults
    // only to be replaced.
    WindowSkinSettings skin{.background_picture = ParseBackgroundPicture(settings),
                            .caption_buttons = ParseCaptionButtons(settings)};
    // The remaining fields are overlaid one key at a time on the structure's defaults.
    skin.border_type = Value(settings, "border_type", skin.border_type);
    skin.outer_ring = ColourArgb(settings, "outer_ring", skin.outer_ring);
    skin.inner_ring = ColourArgb(settings, "inner_ring", skin.inner_ring);
    skin.background_mode = Value(settings, "background_mode", skin.background_mode);
    skin.caption_fade_interval = Value(settings, "caption_fade_interval", skin.caption_fade_interval);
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
    // Names must match exactly, case included; any other name throws.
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
    // Bindings are optional, but each one present must have both an event number and a handler
    // name.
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
    // Without settings, visible and disabled keep their defaults and settings stays empty, which
    // means the kit's defaults.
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
    // These two types have no stored settings to read.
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
    // The id of the window's own unit, which event dispatch compares against to find the window's
    // own bindings.
    window.unit_id = ParseNumber(json.at("unit"));
    const Json& settings = json.at("settings");
    // A window's place comes from four separate keys, each 0 when absent, unlike a unit's
    // four-number array.
    window.place = {Value(settings, "left", 0), Value(settings, "top", 0), Value(settings, "width", 0),
                    Value(settings, "height", 0)};
    window.title = Value<std::string>(settings, "title", "");
    window.position = Value(settings, "position", 0);
    window.visible = Value(settings, "visible", true);
    window.minimize_allowed = Value(settings, "minimize_allowed", true);
    window.maximize_allowed = Value(settings, "maximize_allowed", true);
    window.esc_closes = Value(settings, "esc_closes", false);
    window.bindings = ParseBindings(json);
    // Controls stay in the design's order, topmost first.
    for (const Json& unit : json.at("units"))
        window.units.push_back(ParseUnit(unit));
    return window;
}

}

// A linear search; with duplicate ids the first window listed wins, and null means no window has
// the id.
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
        // Text that is not valid JSON throws here and is caught below like any other failure.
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
