/*
 * Out-of-memory tests for EditboxEx in a shown window. RunWithLimit makes every allocation above a
 * byte limit fail while one operation runs, then restores allocations. It catches the headless
 * host's exit to report the code. Writes and user edits that need a large block must end the
 * process with −1 after exactly one error message box. A read into a caller's block must succeed,
 * and a failed paste must change nothing. The whole suite skips when this run cannot make
 * allocations fail.
 */
#include "kit/ElementWindowFixture.h"

#include "kit/EditboxEx.h"

#include "memory/FailingAllocator.h"

#include <optional>
#include <string_view>
#include <vector>

namespace blanktext::testing {
namespace {

class EditboxOutOfMemory : public ElementWindowFixture {
protected:
    EditboxOutOfMemory() : box(Add<EditboxEx>(Rect{8, 8, 368, 192})) { Show(); }
    // This is the fallback that lifts the limit when an exception other than HeadlessExit skips
    // the reset in RunWithLimit.
    ~EditboxOutOfMemory() override { AllowAllAllocations(); }

    void SetUp() override
    {
        // Without failing allocations these tests would only try the large operations, so they are
        // skipped.
        if (!AllocationsCanFail())
            GTEST_SKIP() << "allocations cannot be made to fail in this run";
    }

    // Runs the operation with every allocation above `limit` bytes failing; gives the exit
    // code when the operation ended the process.
    template<typename Operation>
    std::optional<int> RunWithLimit(std::size_t limit, Operation operation)
    {
        FailAllocationsAbove(limit);
        std::optional<int> exit_code;
        // Only HeadlessExit is caught: any other exception leaves the limit in place until the
        // destructor runs.
        try {
            operation();
        } catch (const HeadlessExit& exit) {
            exit_code = exit.code;
        }
        AllowAllAllocations();
        return exit_code;
    }

    void ExpectTheErrorBox()
    {
        // Exactly one box: a second one would mean the failure was reported twice.
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(host.MessageBoxes()[0].text, "内存不足");
        EXPECT_EQ(host.MessageBoxes()[0].title, "error");
        EXPECT_EQ(host.MessageBoxes()[0].icon, MessageIcon::Error);
    }

    EditboxEx& box;
};

// The text has twice as many units as the limit has bytes, so any block holding it fails, while
// small allocations still succeed.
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
    // The text is set before the limit, and the block, with room for a terminator, is allocated
    // before it too. The callback only hands back that existing block.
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
    // The click puts the pointer in the box, and typing there needs a copy of the 1<<20-unit text,
    // which fails under the limit.
    host.Click({100, 100});
    EXPECT_EQ(RunWithLimit(kLimit, [&] { host.TypeText("b"); }), -1);
    ExpectTheErrorBox();
}

TEST_F(EditboxOutOfMemory, APasteWhoseTextFindsNoMemoryInsertsNothingAndEndsNothing)
{
    // "ab" is typed first, so an undo record of the typing exists before the failed paste.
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
    // "abc" needs only tiny blocks, far below 1<<19 bytes, so the limit never triggers.
    EXPECT_EQ(RunWithLimit(kLimit, [&] { box.SetTextFromGbk("abc"); }), std::nullopt);
    EXPECT_EQ(box.Text(), u"abc");
    EXPECT_TRUE(host.MessageBoxes().empty());
}

}
}
