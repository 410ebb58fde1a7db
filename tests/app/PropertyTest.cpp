// Control properties by index as the program reads and writes them.

#include "ProgramRun.h"

#include "kit/ComboboxEx.h"
#include "runtime/ControlLookup.h"

namespace blanktext::testing {

namespace {

void WriteSelection(int value)
{
    SetControlProperty(kMainWindow, kCountList, kContentProperty, kWholeControl, PropertyValue::Number(value), 0);
}

std::u16string ListText()
{
    return std::u16string(static_cast<ComboboxEx*>(FindControl(kMainWindow, kCountList)->element)->ShownText());
}

}

TEST_F(ProgramRun, ListSelectionIgnoresWritesOutsideItsItemsAndRewritesOfItsValue)
{
    host.Queue([&] {
        for (int ignored : {0, -1, 10})
            WriteSelection(ignored);
        EXPECT_EQ(SelectedCount(), 1);
        EXPECT_EQ(ListText(), u"1");

        // A text typed into the list's text part stays when the same value is written again.
        host.Click({80, 220});
        host.TypeText("5");
        WriteSelection(1);
        EXPECT_EQ(SelectedCount(), 1);
        EXPECT_EQ(ListText(), u"15");

        WriteSelection(7);
        EXPECT_EQ(SelectedCount(), 7);
        EXPECT_EQ(ListText(), u"7");
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramRun, CommonPropertiesReadAndWriteTheControlsPlace)
{
    host.Queue([&] {
        auto read = [](int index) {
            return GetControlProperty(kMainWindow, kGenerateButton, index, kWholeControl).number;
        };
        EXPECT_EQ((std::vector<int>{read(0), read(1), read(2), read(3), read(5), read(6)}),
                  (std::vector<int>{208, 208, 80, 24, 1, 0}));
        SetControlProperty(kMainWindow, kGenerateButton, 0, kWholeControl, PropertyValue::Number(200), 0);
        EXPECT_EQ(read(0), 200);
        // A property of a control that is not there reads 0.
        EXPECT_EQ(GetControlProperty(kMainWindow, 0x16010099, 0, kWholeControl).number, 0);
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

}
