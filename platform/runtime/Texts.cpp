/*
 * Hands out blocks from a replaceable allocator and records each one in a live set, so that
 * ReleaseBlock frees only blocks given out here and ignores anything else. The text helpers
 * measure, copy and join zero-terminated texts into such blocks. The live set is private to this
 * file, so LiveBlockCount is the number of blocks given out and not yet released.
 */
#include "runtime/Memory.h"
#include "runtime/NewText.h"
#include "runtime/RuntimeErrors.h"
#include "runtime/Text.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

namespace blanktext {

namespace {

// ReleaseBlock frees with std::free, so any allocator set here must return blocks that free
// accepts.
BlockAllocator g_allocator = std::malloc;

// The blocks that the run time handed out: releasing anything else (constant data) does
// nothing.
std::unordered_set<const void*>& LiveBlocks()
{
    static std::unordered_set<const void*> blocks;
    return blocks;
}

}

// A null allocator puts malloc back.
void SetBlockAllocator(BlockAllocator allocator) { g_allocator = allocator ? allocator : std::malloc; }

std::size_t LiveBlockCount() { return LiveBlocks().size(); }

void* AllocBlock(std::size_t size)
{
    // Both the block and its entry among the live blocks must be had; either failing is
    // the same failure of this allocation.
    if (void* block = g_allocator(size == 0 ? 1 : size)) {
        try {
            LiveBlocks().insert(block);
            return block;
        } catch (const std::bad_alloc&) {
            std::free(block);
        }
    }
    // Reached both when the allocator returns null and when recording the block throws; the
    // message gives the requested size, 0 included, not the 1 byte asked for.
    FailRuntime("分配 " + std::to_string(size) + " 字节内存失败!");
}

void ReleaseBlock(const void* block)
{
    // The erase is also the membership test, so releasing a block a second time does nothing.
    if (!block || LiveBlocks().erase(block) == 0)
        return;
    std::free(const_cast<void*>(block));
}

std::size_t MeasureText(const char* text) { return text ? std::strlen(text) : 0; }

char* BytesToText(ByteSet bytes)
{
    if (bytes.size == 0)
        return nullptr;
    // For example, bytes "ab\0cd" with size 5 give length 2 and the text "ab".
    const auto* end = static_cast<const unsigned char*>(std::memchr(bytes.bytes, 0, bytes.size));
    const std::size_t length = end ? static_cast<std::size_t>(end - bytes.bytes) : bytes.size;
    if (length == 0)
        return nullptr;
    auto* text = static_cast<char*>(AllocBlock(length + 1));
    std::memcpy(text, bytes.bytes, length);
    text[length] = 0;
    return text;
}

char* JoinTexts(std::initializer_list<const char*> parts)
{
    // The first pass sizes one block for all parts; for example, {"ab", null, "c"} gives total 3
    // and a block of 4.
    std::size_t total = 0;
    for (const char* part : parts)
        total += MeasureText(part);
    auto* text = static_cast<char*>(AllocBlock(total + 1));
    char* out = text;
    for (const char* part : parts) {
        const std::size_t length = MeasureText(part);
        if (length == 0)
            continue;
        std::memcpy(out, part, length);
        out += length;
    }
    *out = 0;
    return text;
}

// Blocks from here are recorded like the others, so ReleaseBlock frees them.
char* NewTextBlock(std::size_t size) { return static_cast<char*>(AllocBlock(size)); }

}
