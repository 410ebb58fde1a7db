#pragma once

// Run-time texts: zero-terminated GBK byte strings. The run time never hands out an empty
// text; it gives an absent text (a null pointer) instead.

#include <cstddef>
#include <initializer_list>

namespace blanktext {

struct ByteSet {
    const unsigned char* bytes;
    std::size_t size;
};

// A new block of `size` bytes from the run time's heap. Running out of memory shows the
// run time's error box and ends the program.
void* AllocBlock(std::size_t size);
// Frees a block that the run time handed out; does nothing for null or for anything else
// (constant data in particular).
void ReleaseBlock(const void* block);

// The number of bytes before the first zero byte; 0 for an absent text.
std::size_t MeasureText(const char* text);
// A new text of the set's bytes up to the first zero byte; absent when that is empty.
char* BytesToText(ByteSet bytes);
// A new text of the parts one after another (absent parts count as empty); never absent.
char* JoinTexts(std::initializer_list<const char*> parts);

}
