#include "Gbk.h"

#include "GbkTables.h"

#include <cstdint>
#include <cstring>

namespace blanktext {

namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr char kQuestionMark = '?';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsLeadByte(unsigned char byte) { return byte >= GbkDecoding::kFirstLeadByte && byte <= GbkDecoding::kLastLeadByte; }
// The bytes that may follow a lead byte in a GBK pair.
bool IsSecondByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Runs of ASCII go eight bytes or four UTF-16 units at a time.
constexpr std::size_t kAsciiBytes = 8;
constexpr std::size_t kAsciiUnits = 4;

bool EightAsciiBytes(const unsigned char* in)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, in, sizeof bytes);
    return (bytes & 0x8080808080808080ull) == 0;
}

bool FourAsciiUnits(const char16_t* in)
{
    std::uint64_t units;
    std::memcpy(&units, in, sizeof units);
    return (units & 0xFF80FF80FF80FF80ull) == 0;
}

// --- UTF-16 to GBK. The table is looked up only for text beyond ASCII, so that ASCII texts
// never build it.

// The units that the character at `in` takes: 2 for a surrogate pair, else 1.
std::size_t UnitsOf(const char16_t* in, const char16_t* end)
{
    return IsHighSurrogate(in[0]) && end - in >= 2 && IsLowSurrogate(in[1]) ? 2 : 1;
}

std::size_t EncodedSize(std::uint16_t form) { return form >= 0x100 ? 2 : 1; }

// Walks the text as GBK takes it: `ascii(in, count)` for ASCII units that stay as they are,
// `other(form)` for each character beyond ASCII with its GBK form (0 where GBK lacks it).
template <typename OnAscii, typename OnOther>
void ForEachGbkForm(std::u16string_view text, OnAscii ascii, OnOther other)
{
    const GbkEncoding* encoding = nullptr;
    const char16_t* in = text.data();
    const char16_t* const end = in + text.size();
    while (in < end) {
        if (end - in >= static_cast<std::ptrdiff_t>(kAsciiUnits) && FourAsciiUnits(in)) {
            ascii(in, kAsciiUnits);
            in += kAsciiUnits;
        } else if (*in < kFirstNonAscii) {
            ascii(in, 1);
            ++in;
        } else {
            if (!encoding)
                encoding = &SharedGbkEncoding();
            other(encoding->forms[*in]);
            in += UnitsOf(in, end);
        }
    }
}

// --- GBK to UTF-16

// The bytes that the character at `in` takes: 2 for a lead byte and a byte that may stand
// second after it (or that forms a character with it), else 1.
std::size_t BytesOf(const GbkDecoding& decoding, const unsigned char* in, const unsigned char* end)
{
    if (!IsLeadByte(in[0]) || end - in < 2)
        return 1;
    return IsSecondByte(in[1]) || decoding.pairs[in[0] - GbkDecoding::kFirstLeadByte][in[1]] != 0 ? 2 : 1;
}

char16_t DecodedUnit(const GbkDecoding& decoding, const unsigned char* in, std::size_t length)
{
    const char16_t unit = length == 2 ? decoding.pairs[in[0] - GbkDecoding::kFirstLeadByte][in[1]]
                                      : decoding.singles[in[0] - kFirstNonAscii];
    return unit != 0 ? unit : char16_t{kQuestionMark};
}

std::size_t DecodedSize(std::string_view bytes)
{
    const GbkDecoding* decoding = nullptr;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    std::size_t size = 0;
    while (in < end) {
        if (end - in >= static_cast<std::ptrdiff_t>(kAsciiBytes) && EightAsciiBytes(in)) {
            in += kAsciiBytes;
            size += kAsciiBytes;
            continue;
        }
        if (*in < kFirstNonAscii) {
            ++in;
        } else {
            if (!decoding)
                decoding = &SharedGbkDecoding();
            in += BytesOf(*decoding, in, end);
        }
        ++size;
    }
    return size;
}

}

std::size_t GbkSize(std::u16string_view text)
{
    std::size_t size = 0;
    ForEachGbkForm(
        text, [&](const char16_t*, std::size_t count) { size += count; },
        [&](std::uint16_t form) { size += EncodedSize(form); });
    return size;
}

void WriteGbk(std::u16string_view text, char* out)
{
    ForEachGbkForm(
        text,
        [&](const char16_t* in, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                *out++ = static_cast<char>(in[i]);
        },
        [&](std::uint16_t form) {
            if (form >= 0x100) {
                *out++ = static_cast<char>(form >> 8);
                *out++ = static_cast<char>(form & 0xFF);
            } else {
                *out++ = form != 0 ? static_cast<char>(form) : kQuestionMark;
            }
        });
}

std::string Utf16ToGbk(std::u16string_view text)
{
    std::string gbk(GbkSize(text), '\0');
    WriteGbk(text, gbk.data());
    return gbk;
}

std::u16string GbkToUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(DecodedSize(bytes));
    // Decoded a piece at a time into a small buffer and appended, so that the text's memory
    // is written once rather than zero-filled first.
    constexpr std::size_t kPiece = 4096;
    char16_t piece[kPiece];
    const GbkDecoding* decoding = nullptr;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    while (in < end) {
        char16_t* out = piece;
        char16_t* const last_start = piece + kPiece - kAsciiBytes;
        while (in < end && out <= last_start) {
            if (end - in >= static_cast<std::ptrdiff_t>(kAsciiBytes) && EightAsciiBytes(in)) {
                for (std::size_t i = 0; i < kAsciiBytes; ++i)
                    *out++ = *in++;
                continue;
            }
            if (*in < kFirstNonAscii) {
                *out++ = *in++;
                continue;
            }
            if (!decoding)
                decoding = &SharedGbkDecoding();
            const std::size_t length = BytesOf(*decoding, in, end);
            *out++ = DecodedUnit(*decoding, in, length);
            in += length;
        }
        text.append(piece, static_cast<std::size_t>(out - piece));
    }
    return text;
}

}
