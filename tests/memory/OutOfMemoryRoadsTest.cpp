// Memory that runs out ends the program by one of three roads, whichever allocation it is:
// while the start window is built, "载入启动窗口失败"; in the run time's text blocks,
// "分配 %d 字节内存失败!"; in the kit, "内存不足". Each road ends with −1 and never aborts.

#include "app/ProgramRun.h"
#include "memory/FailingAllocator.h"

#include "runtime/Memory.h"
#include "runtime/RuntimeState.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace blanktext::testing {
namespace {

const std::string kStartWindowFailed = "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n";
const std::string kKitOutOfMemory = "内存不足";

class OutOfMemoryRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!AllocationsCanFail())
            GTEST_SKIP() << "allocations cannot be made to fail in this run";
    }
    void TearDown() override
    {
        AllowAllAllocations();
        SetBlockAllocator(nullptr);
    }

    // Runs the program on a host of its own and gives its exit code. The kit's road ends the
    // process without the clean-up; here the run's windows go while their host still exists.
    static int RunOn(HeadlessHost& run_host, int (*start)() = StartProgram)
    {
        const ProgramDefinition program{start, kMainWindowDesign, kProgramHandlers};
        const int code = run_host.RunToExit([&] { return RunProcess(program, run_host); });
        AllowAllAllocations();
        SetBlockAllocator(nullptr);
        CleanUp();
        return code;
    }
};

// --- While the start window is built

std::size_t g_failing_allocation = 0;
bool g_exit_routine_ran = false;

// The program's start order, with the failure armed right before the start window opens.
int StartFailingInTheStartWindow()
{
    InitialiseRuntime();
    InitGlobals();
    RegisterExitRoutine([] { g_exit_routine_ran = true; });
    FailAllocationNumber(g_failing_allocation);
    OpenStartWindow(kMainWindow);
    AllowAllAllocations();
    RunEventLoop();
    return 0;
}

TEST_F(OutOfMemoryRoads, AnyAllocationOfTheStartWindowFailsTheStart)
{
    // The first allocations make the window itself, the later ones its controls and skins.
    // (The first paint comes with the window's activation, and that is the kit's.)
    for (std::size_t allocation : {1u, 5u, 20u, 50u}) {
        SCOPED_TRACE(allocation);
        g_failing_allocation = allocation;
        g_exit_routine_ran = false;
        HeadlessHost start_host;
        EXPECT_EQ(RunOn(start_host, StartFailingInTheStartWindow), -1);
        ASSERT_EQ(start_host.MessageBoxes().size(), 1u);
        EXPECT_EQ(start_host.MessageBoxes()[0].text, kStartWindowFailed);
        EXPECT_EQ(start_host.MessageBoxes()[0].title, "错误");
        EXPECT_FALSE(g_exit_routine_ran);
        EXPECT_TRUE(start_host.Windows().empty());
    }
}

// --- The run time's text blocks, through "生成字符"

// Gives the block but leaves no memory for the next allocation, which is the block's entry
// among the live blocks.
void* BlockThenNoMore(std::size_t size)
{
    void* block = std::malloc(size);
    FailAllocationNumber(1);
    return block;
}

TEST_F(OutOfMemoryRoads, GenerateWhoseTextBlockOrItsBookkeepingFailsShowsTheByteCount)
{
    struct Case {
        const char* name;
        BlockAllocator allocator;
    };
    for (const Case& c : {Case{"block", [](std::size_t) -> void* { return nullptr; }}, Case{"bookkeeping", BlockThenNoMore}}) {
        SCOPED_TRACE(c.name);
        HeadlessHost generate_host;
        generate_host.Queue([&] {
            SetBlockAllocator(c.allocator);
            generate_host.Click(kGenerateButtonCentre);
        });
        EXPECT_EQ(RunOn(generate_host), -1);
        ASSERT_EQ(generate_host.MessageBoxes().size(), 1u);
        // The first block of a pass is the line break "\r\n" with its zero.
        EXPECT_EQ(generate_host.MessageBoxes()[0].text, "运行时出错!\r\n\r\n错误信息：分配 3 字节内存失败!\r\n");
    }
}

// --- Anywhere in the kit

TEST_F(OutOfMemoryRoads, TheKitEndsWithItsBoxWhereverAnAllocationFails)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessHost&)> act;
    };
    const std::vector<Case> cases = {
        {"painting", [](HeadlessHost& h) { h.MainWindow()->Client().HandleExpose(); }},
        {"typing: layout and undo", [](HeadlessHost& h) { h.TypeText("x"); }},
        {"the edit box's menu", [](HeadlessHost& h) { h.Click(kEditBoxInside), h.Press(kEditBoxInside, PointerButton::Right); }},
        {"the list's popup", [](HeadlessHost& h) { h.Click(kListArrow); }},
    };
    for (const Case& c : cases) {
        for (std::size_t allocation : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(allocation));
            HeadlessHost kit_host;
            kit_host.Queue([&] {
                kit_host.Click(kEditBoxInside);
                FailAllocationNumber(allocation);
                c.act(kit_host);
            });
            kit_host.Queue([&] { ADD_FAILURE() << "the program went on"; });
            EXPECT_EQ(RunOn(kit_host), -1);
            ASSERT_EQ(kit_host.MessageBoxes().size(), 1u);
            EXPECT_EQ(kit_host.MessageBoxes()[0].text, kKitOutOfMemory);
            EXPECT_EQ(kit_host.MessageBoxes()[0].title, "error");
        }
    }
}

}
}
