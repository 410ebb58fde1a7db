#include "Gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace blanktext {

namespace {

// One conversion descriptor per direction, opened on first use and kept for the process.
class Converter {
public:
    Converter(const char* to, const char* from) : m_descriptor(iconv_open(to, from))
    {
        if (m_descriptor == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("no GBK conversion available");
    }
    ~Converter() { iconv_close(m_descriptor); }

    // Converts the input; at a unit that cannot be converted, writes `replacement` and skips
    // `skip(input, remaining)` bytes of input.
    template<typename Skip>
    void Convert(const char* input, std::size_t input_size, std::string& out, std::string_view replacement,
                 Skip skip)
    {
        iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
        auto* in = const_cast<char*>(input);
        std::size_t in_left = input_size;
        std::size_t used = out.size();
        out.resize(used + input_size * 2 + 16);
        while (in_left > 0) {
            char* out_pointer = out.data() + used;
            std::size_t out_left = out.size() - used;
            const std::size_t result = iconv(m_descriptor, &in, &in_left, &out_pointer, &out_left);
            used = static_cast<std::size_t>(out_pointer - out.data());
            if (result != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // An unconvertible or truncated unit.
            const std::size_t skipped = std::min(skip(in, in_left), in_left);
            in += skipped;
            in_left -= skipped;
            if (out.size() - used < replacement.size())
                out.resize(out.size() * 2 + replacement.size());
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
        }
        out.resize(used);
    }

private:
    iconv_t m_descriptor;
};

std::size_t SkipUtf16Character(const char* in, std::size_t remaining)
{
    if (remaining < 2)
        return remaining;
    char16_t unit;
    std::memcpy(&unit, in, 2);
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && remaining >= 4;
    return pair ? 4 : 2;
}

std::size_t SkipGbkCharacter(const char* in, std::size_t remaining)
{
    const auto lead = static_cast<unsigned char>(*in);
    return lead >= 0x81 && lead <= 0xFE && remaining >= 2 ? 2 : 1;
}

}

std::string Utf16ToGbk(std::u16string_view text)
{
    static Converter converter("GBK", "UTF-16LE");
    std::string out;
    converter.Convert(reinterpret_cast<const char*>(text.data()), text.size() * 2, out, "?", SkipUtf16Character);
    return out;
}

std::u16string GbkToUtf16(std::string_view bytes)
{
    static Converter converter("UTF-16LE", "GBK");
    static constexpr char kQuestionMark[] = {'?', 0};
    std::string raw;
    converter.Convert(bytes.data(), bytes.size(), raw, std::string_view(kQuestionMark, 2), SkipGbkCharacter);
    std::u16string out(raw.size() / 2, u'\0');
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

}
