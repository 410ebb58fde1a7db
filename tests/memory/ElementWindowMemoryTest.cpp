// A skinned window ends the process with the kit's box when memory runs out in anything
// that the host hands it: a repaint, input, a timer.

#include "kit/ElementWindowFixture.h"

#include "kit/ButtonEx.h"
#include "memory/FailingAllocator.h"

#include <functional>
#include <memory>
#include <optional>

namespace blanktext::testing {
namespace {

class ElementWindowOutOfMemory : public ElementWindowFixture {
protected:
    ElementWindowOutOfMemory() { Add<ButtonEx>(Rect{20, 20, 80, 24}, ButtonSettings{"OK"}); }
    ~ElementWindowOutOfMemory() override { AllowAllAllocations(); }

    void SetUp() override
    {
        if (!AllocationsCanFail())
            GTEST_SKIP() << "allocations cannot be made to fail in this run";
        Show();
    }
};

TEST_F(ElementWindowOutOfMemory, EveryEntryFromTheHostEndsWithTheKitsBox)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"repaint", [&] {
             FailAllocationNumber(1);
             window.HandleExpose();
         }},
        {"pointer", [&] {
             FailAllocationNumber(1);
             host.MovePointer({40, 30}, host.Windows().front());
         }},
        // The host's own timer bookkeeping is no part of the kit: the failure comes inside.
        {"timer", [&] { host.AdvanceTime(100); }},
    };
    window.StartTimer(50, [] {
        static std::unique_ptr<int> kept;
        FailAllocationNumber(1);
        kept = std::make_unique<int>();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t boxes_before = host.MessageBoxes().size();
        std::optional<int> exit_code;
        try {
            c.act();
        } catch (const HeadlessExit& exit) {
            exit_code = exit.code;
        }
        AllowAllAllocations();
        EXPECT_EQ(exit_code, -1);
        ASSERT_EQ(host.MessageBoxes().size(), boxes_before + 1);
        EXPECT_EQ(host.MessageBoxes().back().text, "内存不足");
        EXPECT_EQ(host.MessageBoxes().back().title, "error");
    }
}

}
}
