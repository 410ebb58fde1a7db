/*
 * Converts between UTF-8 and UTF-16 by passing through whole code points. Utf16ToUtf8 joins
 * surrogate pairs before AppendUtf8 writes 1 to 4 bytes. Utf8ToUtf16 decodes each sequence before
 * WriteUtf16 writes one or two units. Lone surrogates, bad lead or continuation bytes, cut-off
 * sequences, overlong forms and values above 0x10FFFF all become U+FFFD.
 */
#include "Unicode.h"

#include <cstdint>
#include <cstring>

namespace blanktext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// For example, U+00E9 gives 0xC3 0xA9. The callers here pass at most 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char16_t* WriteUtf16(char16_t* out, char32_t c)
{
    if (c >= 0x10000 && c <= 0x10FFFF) {
        // For example, U+1F600 leaves 0xF600, which splits into 0x3D and 0x200, giving D83D DE00.
        c -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 | (c >> 10));
        *out++ = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        *out++ = static_cast<char16_t>(kReplacement);
    } else {
        *out++ = static_cast<char16_t>(c);
    }
    // Returns the end of what was written, so the caller appends exactly one or two units.
    return out;
}

}

void AppendUtf16(std::u16string& out, char32_t c)
{
    char16_t units[2];
    // Only the units that were written are appended, so the array needs no initial values.
    out.append(units, WriteUtf16(units, c));
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // A single unit gives at most 3 bytes and a pair gives 4 bytes for 2 units, so this room is
    // always enough.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    // No sequence gives more UTF-16 units than it has bytes. The units are written into a
    // small block and appended a block at a time to room reserved for one unit a byte; room
    // that a text of wider sequences leaves unused is never touched.
    std::u16string out;
    out.reserve(text.size());
    constexpr std::size_t kBlock = 4096;
    // The most units that one step below writes.
    constexpr std::size_t kStep = 8;
    char16_t block[kBlock];
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        char16_t* next = block;
        // The inner loop stops while at least kStep slots remain, so the block never overflows.
        while (i < size && next <= block + kBlock - kStep) {
            // Runs of ASCII, the bulk of most texts, go eight bytes at a time.
            std::uint64_t eight = 0;
            // The comma operator copies first and then tests; memcpy avoids an unaligned 64-bit
            // read.
            if (i + 8 <= size && (std::memcpy(&eight, bytes + i, 8), (eight & 0x8080808080808080u) == 0)) {
                for (std::size_t k = 0; k < 8; ++k)
                    next[k] = bytes[i + k];
                next += 8;
                i += 8;
                continue;
            }
            const unsigned char lead = bytes[i];
            // 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4. A stray continuation byte
            // or a byte from 0xF8 up gives 0.
            const int length =
                lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
            // Only this one byte is replaced, and decoding goes on at the next byte as a possible
            // lead.
            if (length == 0 || i + length > size) {
                *next++ = static_cast<char16_t>(kReplacement);
                ++i;
                continue;
            }
            // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
            char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
            bool valid = true;
            for (int k = 1; k < length; ++k) {
                const unsigned char following = bytes[i + k];
                valid = valid && (following & 0xC0) == 0x80;
                c = (c << 6) | (following & 0x3F);
            }
            constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            // For example, C0 80 decodes to 0, which is below 0x80, so it is replaced. A bad
            // continuation byte also replaces just the lead and resumes after it.
            if (!valid || c < kMinimum[length]) {
                *next++ = static_cast<char16_t>(kReplacement);
                ++i;
                continue;
            }
            next = WriteUtf16(next, c);
            i += length;
        }
        out.append(block, next);
    }
    return out;
}

}
