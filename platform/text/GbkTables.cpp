#include "GbkTables.h"

#include <iconv.h>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace blanktext {

namespace {

// One direction of iconv, asked about one unit at a time.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_descriptor(iconv_open(to, from))
    {
        if (m_descriptor == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("no GBK conversion available");
    }
    ~Iconv() { iconv_close(m_descriptor); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole input into `out`; the number of bytes written, or 0 when the input
    // forms no character or does not fit.
    std::size_t Convert(std::string_view input, void* out, std::size_t room)
    {
        auto* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        auto* out_pointer = static_cast<char*>(out);
        std::size_t out_left = room;
        const std::size_t result = iconv(m_descriptor, &in, &in_left, &out_pointer, &out_left);
        // Start afresh after a failure, as after every unit: no shift state carries over.
        iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
        if (result == static_cast<std::size_t>(-1) || in_left != 0)
            return 0;
        return room - out_left;
    }

private:
    iconv_t m_descriptor;
};

// The one UTF-16 unit that the bytes decode to; 0 where they form no character or more
// than one unit.
char16_t DecodeUnit(Iconv& decoder, std::string_view bytes)
{
    char16_t units[2] = {};
    return decoder.Convert(bytes, units, sizeof units) == sizeof(char16_t) ? units[0] : 0;
}

std::unique_ptr<GbkDecoding> BuildDecoding()
{
    auto decoding = std::make_unique<GbkDecoding>();
    Iconv decoder("UTF-16LE", "GBK");
    for (std::size_t row = 0; row < decoding->pairs.size(); ++row) {
        for (unsigned second = 0; second < 256; ++second) {
            const char pair[] = {static_cast<char>(GbkDecoding::kFirstLeadByte + row), static_cast<char>(second)};
            decoding->pairs[row][second] = DecodeUnit(decoder, {pair, 2});
        }
    }
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const char single = static_cast<char>(byte);
        decoding->singles[byte - 0x80] = DecodeUnit(decoder, {&single, 1});
    }
    return decoding;
}

std::unique_ptr<GbkEncoding> BuildEncoding()
{
    auto encoding = std::make_unique<GbkEncoding>();
    Iconv encoder("GBK", "UTF-16LE");
    for (char32_t code = 0x80; code < 0x10000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const char16_t unit = static_cast<char16_t>(code);
        unsigned char bytes[4];
        const std::size_t size = encoder.Convert({reinterpret_cast<const char*>(&unit), sizeof unit}, bytes, sizeof bytes);
        if (size == 1)
            encoding->forms[code] = bytes[0];
        else if (size == 2)
            encoding->forms[code] = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    }
    return encoding;
}

}

const GbkDecoding& SharedGbkDecoding()
{
    static const std::unique_ptr<GbkDecoding> decoding = BuildDecoding();
    return *decoding;
}

const GbkEncoding& SharedGbkEncoding()
{
    static const std::unique_ptr<GbkEncoding> encoding = BuildEncoding();
    return *encoding;
}

}
