#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace blanktext {

// Finds an integer setting in the value of an _XSETTINGS_SETTINGS property (byte order,
// serial, count, then the settings). Gives nothing when the setting is absent, is of
// another type, or the data is cut short.
std::optional<std::int32_t> FindXSettingsInteger(std::span<const std::uint8_t> data, std::string_view name);

}
