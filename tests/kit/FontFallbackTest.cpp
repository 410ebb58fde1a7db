#include "host/headless/HeadlessHost.h"
#include "kit/KitLibrary.h"
#include "kit/SkinFont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace blanktext {
namespace {

TEST(FontFallback, InstalledCjkFaceStandsInForTheMissingOnesWithoutAMessage)
{
    HeadlessHost host;
    StartKit(host);
    EXPECT_TRUE(host.MessageBoxes().empty());
    const FontSpec spec = SkinFont::Standard1().InstalledSpec();
    EXPECT_FALSE(spec.face.empty());
    EXPECT_EQ(spec.pixel_size, 12);
}

// With a font configuration that holds no font at all, no face can be made: the user is
// told so once, in the kit's message box. The check runs in a fresh process, because the
// font configuration is read once per process.
TEST(FontFallbackDeathTest, NoFaceAtAllShowsTheMessageBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string config = ::testing::TempDir() + "no-fonts-" + std::to_string(getpid()) + ".conf";
            std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            HeadlessHost host;
            StartKit(host);
            std::remove(config.c_str());
            const auto& boxes = host.MessageBoxes();
            const bool told = boxes.size() == 1 && boxes[0].text == "字体族创建失败" && boxes[0].title == "信息";
            std::exit(told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}
}
