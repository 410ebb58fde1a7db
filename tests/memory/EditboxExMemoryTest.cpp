#include "kit/ElementWindowFixture.h"

#include "kit/EditboxEx.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

// The kit test program allocates through these, so that a test can make every allocation
// above a size fail as it would when memory runs out. With no limit set they behave as the
// standard ones.
namespace {

std::atomic<std::size_t> g_largest_allowed{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size)
{
    if (size > g_largest_allowed.load(std::memory_order_relaxed))
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}

void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// GCC takes free() inside a replaced operator delete for a mismatch with operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
#pragma GCC diagnostic pop
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }

namespace blanktext::testing {
namespace {

class EditboxOutOfMemory : public ElementWindowFixture {
protected:
    EditboxOutOfMemory() : box(Add<EditboxEx>(Rect{8, 8, 368, 192})) { Show(); }
    ~EditboxOutOfMemory() override { g_largest_allowed = std::numeric_limits<std::size_t>::max(); }

    void SetUp() override
    {
        // A memory checker such as valgrind puts its own allocator in place of the one
        // above, so that allocations cannot be made to fail.
        g_largest_allowed = 0;
        bool failed = false;
        try {
            delete[] new char[16];
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        g_largest_allowed = std::numeric_limits<std::size_t>::max();
        if (!failed)
            GTEST_SKIP() << "allocations cannot be made to fail in this run";
    }

    // Runs the operation with every allocation above `limit` bytes failing; gives the exit
    // code when the operation ended the process.
    template<typename Operation>
    std::optional<int> RunWithLimit(std::size_t limit, Operation operation)
    {
        g_largest_allowed = limit;
        std::optional<int> exit_code;
        try {
            operation();
        } catch (const HeadlessExit& exit) {
            exit_code = exit.code;
        }
        g_largest_allowed = std::numeric_limits<std::size_t>::max();
        return exit_code;
    }

    void ExpectTheErrorBox()
    {
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(host.MessageBoxes()[0].text, "内存不足");
        EXPECT_EQ(host.MessageBoxes()[0].title, "error");
        EXPECT_EQ(host.MessageBoxes()[0].icon, MessageIcon::Error);
    }

    EditboxEx& box;
};

constexpr std::size_t kLargeText = 1 << 20;
constexpr std::size_t kLimit = 1 << 19;

TEST_F(EditboxOutOfMemory, ConvertingAWriteEndsTheProcessWithMinusOne)
{
    const std::string gbk(kLargeText, 'a');
    EXPECT_EQ(RunWithLimit(kLimit, [&] { box.SetTextFromGbk(gbk); }), -1);
    ExpectTheErrorBox();
}

// A read converts straight into the block that its caller allocates: the box itself needs
// no memory for it.
TEST_F(EditboxOutOfMemory, ConvertingAReadNeedsNoMemoryOfTheBox)
{
    box.SetTextFromProgram(std::u16string(kLargeText, u'a'));
    static std::vector<char> block(kLargeText + 1);
    char* text = nullptr;
    EXPECT_EQ(RunWithLimit(kLimit, [&] { text = box.TextAsGbk([](std::size_t) { return block.data(); }); }),
              std::nullopt);
    EXPECT_EQ(std::string_view(text), std::string(kLargeText, 'a'));
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(EditboxOutOfMemory, CopyingForAUserEdit)
{
    box.SetTextFromProgram(std::u16string(kLargeText, u'a'));
    host.Click({100, 100});
    EXPECT_EQ(RunWithLimit(kLimit, [&] { host.TypeText("b"); }), -1);
    ExpectTheErrorBox();
}

TEST_F(EditboxOutOfMemory, APasteWhoseTextFindsNoMemoryInsertsNothingAndEndsNothing)
{
    host.Click({100, 100});
    host.TypeText("ab");
    host.SetClipboardText(std::string(kLargeText, 'x'));
    EXPECT_EQ(RunWithLimit(kLimit, [&] { host.PressKey(Key::V, Modifier::Ctrl); }), std::nullopt);
    EXPECT_EQ(box.Text(), u"ab");
    EXPECT_TRUE(host.MessageBoxes().empty());
    // The undo record is still the typing's: undo takes back the "b".
    host.PressKey(Key::Z, Modifier::Ctrl);
    EXPECT_EQ(box.Text(), u"a");
}

TEST_F(EditboxOutOfMemory, SmallTextsAreUntouchedByTheLimit)
{
    EXPECT_EQ(RunWithLimit(kLimit, [&] { box.SetTextFromGbk("abc"); }), std::nullopt);
    EXPECT_EQ(box.Text(), u"abc");
    EXPECT_TRUE(host.MessageBoxes().empty());
}

}
}
