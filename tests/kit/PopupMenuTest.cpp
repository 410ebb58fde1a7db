/*
 * Tests for a popup menu of four entries on a headless 800 × 600 host. They check where the menu
 * opens near the screen edges, how its entries stack and which pointer sequences pick a command.
 * The fixture's constructor hooks the menu's two callbacks into `commands` and `closings`, so each
 * test opens the menu, drives the host's pointer, and then compares those records with the menu's
 * and host's state.
 */
#include "host/headless/HeadlessHost.h"
#include "kit/PopupMenu.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

// The third field decides whether an entry can be picked: entry 1 ("two") is the disabled one.
// Entry 2, with command 0 and an empty label, is the entry that the tests treat as a separator.
std::vector<MenuEntry> Entries()
{
    return {{1, "one", true}, {2, "two", false}, {0, "", true}, {3, "three", true}};
}

class PopupMenuTest : public ::testing::Test {
protected:
    // `menu` takes `host` in its initializer, so `host` must stay declared above `menu`: members
    // are built in declaration order.
    PopupMenuTest() : menu(host, Entries())
    {
        // Every picked command and every closing is recorded here, so the tests can assert both
        // the order and the count.
        menu.on_command = [this](int command) { commands.push_back(command); };
        menu.on_closed = [this] { ++closings; };
    }

    // The middle of an entry's rectangle, rounded down: an entry at {0, 20, 101, 15} gives {50,
    // 27}.
    Point EntryCentre(std::size_t index) const
    {
        const Rect entry = menu.EntryRect(index);
        return {entry.x + entry.width / 2, entry.y + entry.height / 2};
    }

    // The points 790 and 590 in the table lie 10 pixels inside the right and bottom edges of this
    // 800 × 600 screen, closer than any menu is wide or tall.
    HeadlessHost host{{800, 600}};
    PopupMenu menu;
    std::vector<int> commands;
    int closings = 0;
};

// A flip moves the menu so it ends at the point: `flips_left` expects x = at.x − width, `flips_up`
// expects y = at.y − height.
struct PlaceCase {
    const char* name;
    Point at;
    bool flips_left;
    bool flips_up;
};

// Tables print their rows by name.
void PrintTo(const PlaceCase& row, std::ostream* out) { *out << row.name; }


class PopupMenuPlace : public PopupMenuTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PopupMenuPlace, OpensAtThePointUnlessItWouldPassTheScreen)
{
    const PlaceCase& c = GetParam();
    menu.Open(c.at);
    ASSERT_NE(host.OpenPopup(), nullptr);
    // The expected place comes from the menu's own size, so the table needs no pixel sizes. At 790
    // with a width of 120, the left edge would be 670.
    const Size size = menu.MenuSize();
    const Rect place = host.OpenPopup()->Place();
    EXPECT_EQ(place.x, c.flips_left ? c.at.x - size.width : c.at.x);
    EXPECT_EQ(place.y, c.flips_up ? c.at.y - size.height : c.at.y);
    EXPECT_EQ(place.width, size.width);
    EXPECT_EQ(place.height, size.height);
}

INSTANTIATE_TEST_SUITE_P(Table, PopupMenuPlace,
                         ::testing::Values(PlaceCase{"RoomEverywhere", {100, 100}, false, false},
                                           PlaceCase{"NearTheRightEdge", {790, 100}, true, false},
                                           PlaceCase{"NearTheBottomEdge", {100, 590}, false, true},
                                           PlaceCase{"NearTheCorner", {790, 590}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupMenuTest, EntriesStackWithAThinSeparator)
{
    // Entries touch without gaps: each entry's top is the previous entry's bottom. The separator
    // is the only entry of height kSeparatorHeight, and kFrame is added once below the last entry.
    EXPECT_EQ(menu.EntryRect(1).y, menu.EntryRect(0).Bottom());
    EXPECT_EQ(menu.EntryRect(2).height, PopupMenu::kSeparatorHeight);
    EXPECT_EQ(menu.EntryRect(3).y, menu.EntryRect(2).Bottom());
    EXPECT_EQ(menu.MenuSize().height, menu.EntryRect(3).Bottom() + PopupMenu::kFrame);
}

TEST_F(PopupMenuTest, PicksOnlyAnEnabledEntryPressedAndReleasedOnItself)
{
    menu.Open({100, 100});
    HeadlessWindow* popup = host.OpenPopup();
    // Clicks on the disabled entry and on the separator, and a press on entry 0 released on entry
    // 3, must neither pick a command nor close the menu.
    host.Click(EntryCentre(1), popup); // disabled
    host.Click(EntryCentre(2), popup); // separator
    host.Press(EntryCentre(0), PointerButton::Left, popup);
    host.Release(EntryCentre(3), PointerButton::Left, popup);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(menu.IsOpen());
    // Only a press and a release on the same enabled entry picks it. It fires command 3 once,
    // closes once and removes the host's popup.
    host.Click(EntryCentre(3), popup);
    EXPECT_EQ(commands, (std::vector<int>{3}));
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(host.OpenPopup(), nullptr);
}

TEST_F(PopupMenuTest, ClosesWithNoCommandOnAnOutsidePress)
{
    menu.Open({100, 100});
    // The press is sent to the popup window but lands at x = −5, outside the menu. This closes the
    // menu without a command, and the menu can still be opened again afterwards.
    host.Press({-5, 10}, PointerButton::Left, host.OpenPopup());
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(commands.empty());
    // It opens again afterwards.
    menu.Open({120, 120});
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_NE(host.OpenPopup(), nullptr);
}

}
}
