// The notices that a window's construction is complete: the controls get them from the last
// in the design's list to the first, and the window itself last.

#include "host/headless/HeadlessHost.h"
#include "kit/WindowEx.h"
#include "runtime/RuntimeState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace blanktext {
namespace {

struct Notice {
    std::uint32_t control;
    // Whether the window had taken its skin, which it does on its own notice.
    bool window_notified;

    bool operator==(const Notice&) const = default;
};

// A control that records its notice.
class NoticeRecorder final : public Element {
public:
    NoticeRecorder(std::uint32_t id, std::vector<Notice>& notices)
        : Element({60, 40, 20, 20}), m_id(id), m_notices(notices)
    {
    }

    void OnWindowBuilt() override { m_notices.push_back({m_id, Window()->ElementAt({0, 0}) != nullptr}); }

protected:
    void Paint(Canvas&) const override {}

private:
    std::uint32_t m_id;
    std::vector<Notice>& m_notices;
};

TEST(ConstructionNotice, ControlsFromTheLastInTheListToTheFirstThenTheWindow)
{
    HeadlessHost host;
    WindowDesign design;
    // Topmost first, as a design lists its controls; the skin is the last, at the bottom.
    for (std::uint32_t id : {0x1601000cu, 0x1601000bu, 0x1601000au, 0x16010007u}) {
        UnitDesign unit;
        unit.id = id;
        design.units.push_back(unit);
    }

    std::vector<Notice> notices;
    LoadedWindow window;
    window.design = &design;
    WindowSpec spec;
    spec.place = {0, 0, 200, 100};
    window.window = std::make_unique<ElementWindow>(host, spec);
    for (auto unit = design.units.rbegin(); unit != design.units.rend(); ++unit) {
        std::unique_ptr<Element> element;
        if (unit->id == 0x16010007)
            element = std::make_unique<WindowEx>(WindowSkinSettings{});
        else
            element = std::make_unique<NoticeRecorder>(unit->id, notices);
        window.controls[unit->id] = {unit->type, &window.window->Add(std::move(element))};
    }
    Element* skin = window.controls.at(0x16010007).element;
    ASSERT_EQ(window.window->ElementAt({0, 0}), nullptr);

    TellConstructionComplete(window);

    EXPECT_EQ(notices, (std::vector<Notice>{{0x1601000a, false}, {0x1601000b, false}, {0x1601000c, false}}));
    // The window's own notice came after all of them: it has taken its skin now.
    EXPECT_EQ(window.window->ElementAt({0, 0}), skin);
}

}
}
