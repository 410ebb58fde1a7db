/*
 * Looks up one integer setting in an XSETTINGS property value by walking its records in order. A
 * SettingsReader keeps the read offset and the byte order that the first byte selects.
 * FindXSettingsInteger checks with Has before each fixed-size read and steps over every record it
 * does not want, moving by that record's own lengths. The walk stops at the first record whose
 * name matches, so a later record with the same name is never seen.
 */
#include "XSettings.h"

#include <cstddef>

namespace blanktext {

namespace {

enum class SettingType : std::uint8_t { Integer = 0, String = 1, Colour = 2 };

// Reads the property's fields in the byte order that its first byte announces.
class SettingsReader {
public:
    explicit SettingsReader(std::span<const std::uint8_t> data) : m_data(data) {}

    // Tests the offset first so that a skip past the end, which can leave the offset beyond the
    // data, makes every later check fail instead of wrapping the subtraction.
    bool Has(std::size_t count) const { return m_offset <= m_data.size() && m_data.size() - m_offset >= count; }
    void Skip(std::size_t count) { m_offset += count; }
    // Rounds up to a multiple of four, as names and strings are padded: a count of 5 skips 8, 8
    // skips 8 and 0 skips 0.
    void SkipPadded(std::size_t count) { m_offset += (count + 3) & ~std::size_t{3}; }
    void SetBigEndian(bool big_endian) { m_big_endian = big_endian; }

    std::uint8_t Byte() { return m_data[m_offset++]; }
    std::uint16_t Card16() { return static_cast<std::uint16_t>(Bytes(2)); }
    std::uint32_t Card32() { return Bytes(4); }
    std::string_view Text(std::size_t length) const
    {
        return {reinterpret_cast<const char*>(m_data.data() + m_offset), length};
    }

private:
    // Assembles count bytes from the current offset: bytes 01 02 03 04 give 0x01020304 big-endian
    // and 0x04030201 little-endian.
    std::uint32_t Bytes(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            std::uint32_t byte = m_data[m_offset + i];
            value |= m_big_endian ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
        }
        m_offset += count;
        return value;
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_offset = 0;
    bool m_big_endian = false;
};

}

std::optional<std::int32_t> FindXSettingsInteger(std::span<const std::uint8_t> data, std::string_view name)
{
    SettingsReader reader(data);
    // Twelve bytes cover the byte-order byte, three padding bytes, the serial and the record
    // count.
    if (!reader.Has(12))
        return std::nullopt;
    reader.SetBigEndian(reader.Byte() == 1);
    reader.Skip(3);
    reader.Card32(); // serial
    std::uint32_t count = reader.Card32();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!reader.Has(4))
            return std::nullopt;
        auto type = static_cast<SettingType>(reader.Byte());
        reader.Skip(1);
        std::uint16_t name_length = reader.Card16();
        if (!reader.Has(name_length))
            return std::nullopt;
        // The name is compared before its bytes are skipped, because Text reads at the current
        // offset.
        bool wanted = reader.Text(name_length) == name;
        reader.SkipPadded(name_length);
        if (!reader.Has(4))
            return std::nullopt;
        reader.Card32(); // serial of the last change
        switch (type) {
        case SettingType::Integer: {
            if (!reader.Has(4))
                return std::nullopt;
            auto value = static_cast<std::int32_t>(reader.Card32());
            if (wanted)
                return value;
            break;
        }
        case SettingType::String: {
            if (!reader.Has(4))
                return std::nullopt;
            std::uint32_t length = reader.Card32();
            if (!reader.Has(length))
                return std::nullopt;
            reader.SkipPadded(length);
            break;
        }
        case SettingType::Colour:
            reader.Skip(8);
            break;
        default:
            return std::nullopt; // an unknown type has an unknown length
        }
        // A matching name on a string or colour record ends the search without a value rather than
        // going on to later records.
        if (wanted)
            return std::nullopt;
    }
    return std::nullopt;
}

}
