#include "kit/LineImageCache.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

TEST(LineImageCache, DrawsEachLineOnceAndForgetsTheLeastRecentlyUsed)
{
    LineImageCache cache(2);
    int draws = 0;
    const auto draw = [&](Bitmap& image) {
        ++draws;
        image.Set(0, 0, Argb::FromRgb(0x000000));
    };
    const Bitmap& first = cache.ImageFor("a", {4, 2}, draw);
    EXPECT_EQ(first.At(0, 0), Argb::FromRgb(0x000000));
    EXPECT_EQ(first.At(1, 1), Argb{});
    cache.ImageFor("b", {4, 2}, draw);
    cache.ImageFor("a", {4, 2}, draw); // kept: "a" is now the most recent
    EXPECT_EQ(draws, 2);
    cache.ImageFor("c", {4, 2}, draw); // "b" goes
    EXPECT_EQ(cache.Count(), 2u);
    cache.ImageFor("a", {4, 2}, draw);
    EXPECT_EQ(draws, 3);
    cache.ImageFor("b", {4, 2}, draw);
    EXPECT_EQ(draws, 4);
    // The same text at another size is drawn again.
    EXPECT_EQ(cache.ImageFor("b", {6, 2}, draw).Width(), 6);
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(cache.Count(), 2u);
}

}
}
