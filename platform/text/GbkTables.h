#pragma once

#include <array>
#include <cstdint>

namespace blanktext {

// Lookup tables for GBK (code page 936) exactly as the C library's iconv converts it, each
// built on its first use by asking iconv about every unit in turn (about a millisecond for
// decoding, a few for encoding) and kept for the process. Bytes and UTF-16 units below 0x80
// are ASCII in GBK and have no entry. Building throws std::runtime_error when the system
// has no GBK conversion.

struct GbkDecoding {
    static constexpr unsigned char kFirstLeadByte = 0x81;
    static constexpr unsigned char kLastLeadByte = 0xFE;

    // The character of each lead byte and the byte after it; 0 where the pair forms none.
    std::array<std::array<char16_t, 256>, kLastLeadByte - kFirstLeadByte + 1> pairs{};
    // The character of each byte from 0x80 on taken alone; 0 where it forms none.
    std::array<char16_t, 128> singles{};
};

struct GbkEncoding {
    // The GBK form of each UTF-16 unit: a single byte below 0x100, else the lead byte times
    // 256 plus the second byte; 0 where GBK lacks the character (every surrogate too).
    std::array<std::uint16_t, 0x10000> forms{};
};

const GbkDecoding& SharedGbkDecoding();
const GbkEncoding& SharedGbkEncoding();

}
