// The count list as the user finds it after start-up: each title in its place, and the count
// that a pick of it gives to "生成字符".

#include "ProgramRun.h"

#include "kit/ComboboxEx.h"
#include "kit/PopupList.h"
#include "runtime/ControlLookup.h"

namespace blanktext::testing {

namespace {

const std::string kOneUnit = "\r\n\xA1\xA1\r\n";

ComboboxEx& CountList() { return static_cast<ComboboxEx&>(*FindControl(kMainWindow, kCountList)->element); }

// Opens the list and clicks item `number` in it, scrolled to the top for the first five
// items and to the bottom for the rest, as a user would.
void PickInThePopup(HeadlessHost& host, int number)
{
    constexpr int kVisibleRows = 5;
    host.Click(kListArrow);
    HeadlessWindow* popup = host.OpenPopup();
    ASSERT_NE(popup, nullptr);
    const bool at_top = number <= kVisibleRows;
    for (int step = 0; step < 4; ++step)
        host.Wheel({20, 60}, at_top ? 120 : -120, popup);
    const int row = at_top ? number - 1 : number - 9 + kVisibleRows - 1;
    host.Click({20, PopupList::kFrame + row * ComboboxEx::kItemHeight + ComboboxEx::kItemHeight / 2}, popup);
    ASSERT_EQ(host.OpenPopup(), nullptr);
}

}

// Were two titles swapped, the user would read one number and get another count.
TEST_F(ProgramRun, EachTitleOfTheCountListGivesItsOwnCount)
{
    host.Queue([&] {
        ComboboxEx& list = CountList();
        ASSERT_EQ(list.Items().size(), 9u);
        EXPECT_EQ(list.ShownText(), u"1");
        for (int index = 0; index < 9; ++index) {
            const std::u16string title(1, static_cast<char16_t>(u'1' + index));
            SCOPED_TRACE(index);
            EXPECT_EQ(list.Items()[static_cast<std::size_t>(index)].title, title);

            PickInThePopup(host, index + 1);
            EXPECT_EQ(list.ShownText(), title);
            const std::size_t before = EditBoxBytes().size();
            host.Click(kGenerateButtonCentre);
            EXPECT_EQ(EditBoxBytes().size() - before, static_cast<std::size_t>(index + 1) * kOneUnit.size());
        }
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

}
