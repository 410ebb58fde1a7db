/*
 * Checks DoubleClickDetector with a first press at (100, 100) at 1000 ms, then a table of second
 * presses that differ in time, position or button. A last test checks that a press after a
 * detected double click counts as a new first press. Each test builds its own detector, so no
 * state carries from one case to the next.
 */
#include "kit/DoubleClickDetector.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

// Every test feeds the detector presses only. The button defaults to Left, so the table names it
// only where it matters.
PointerEvent PressAt(Point position, std::uint32_t time_ms, PointerButton button = PointerButton::Left)
{
    PointerEvent press;
    press.action = PointerAction::Press;
    press.button = button;
    press.position = position;
    press.time_ms = time_ms;
    return press;
}

struct SecondPress {
    const char* name;
    Point position;
    std::uint32_t time_ms;
    PointerButton button;
    bool double_click;
};

// Makes gtest print a row by its name, so a failure reads e.g. OutsideTheBox instead of the
// struct's bytes.
void PrintTo(const SecondPress& press, std::ostream* out) { *out << press.name; }

class DoubleClick : public ::testing::TestWithParam<SecondPress> {};

TEST_P(DoubleClick, SecondPressAfterOneAt100x100AtTime1000)
{
    DoubleClickDetector detector;
    // The first press must not count as a double click; the ASSERT stops the case here, since the
    // second result would then mean nothing.
    ASSERT_FALSE(detector.IsDoubleClick(PressAt({100, 100}, 1000), 500));
    const SecondPress& second = GetParam();
    EXPECT_EQ(detector.IsDoubleClick(PressAt(second.position, second.time_ms, second.button), 500),
              second.double_click);
}

// Traced with the 500 passed to each call: 1500 − 1000 = 500 ms still counts and 501 does not;
// (102, 98) is 2 pixels off on each axis and passes, (103, 100) is 3 off and fails.
INSTANTIATE_TEST_SUITE_P(
    Kit, DoubleClick,
    ::testing::Values(SecondPress{"SameSpotSoon", {100, 100}, 1100, PointerButton::Left, true},
                      SecondPress{"AtTheTimeLimit", {100, 100}, 1500, PointerButton::Left, true},
                      SecondPress{"PastTheTimeLimit", {100, 100}, 1501, PointerButton::Left, false},
                      SecondPress{"InsideTheBox", {102, 98}, 1100, PointerButton::Left, true},
                      SecondPress{"OutsideTheBox", {103, 100}, 1100, PointerButton::Left, false},
                      SecondPress{"OtherButton", {100, 100}, 1100, PointerButton::Right, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DoubleClickDetector, ThePressAfterADoubleClickStartsANewPair)
{
    DoubleClickDetector detector;
    EXPECT_FALSE(detector.IsDoubleClick(PressAt({10, 10}, 1000), 500));
    EXPECT_TRUE(detector.IsDoubleClick(PressAt({10, 10}, 1100), 500));
    // Only 100 ms after the press at 1100, yet not a double click: a detected pair is used up, and
    // this press pairs with the one at 1300.
    EXPECT_FALSE(detector.IsDoubleClick(PressAt({10, 10}, 1200), 500));
    EXPECT_TRUE(detector.IsDoubleClick(PressAt({10, 10}, 1300), 500));
}

}
}
