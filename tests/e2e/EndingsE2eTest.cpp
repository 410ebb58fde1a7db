// Endings that come from outside the window: the end signals, the main window destroyed by
// another client, a lost display. And a system that knows no font at all.

#include "Desktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

const std::string kUnit = "\r\n\u3000\r\n";

constexpr int kGenerateX = 248, kGenerateY = 220;
constexpr int kCopyX = 344, kCopyY = 180;
constexpr int kCloseX = 336, kCloseY = 220;

class Endings : public ::testing::Test {
protected:
    Desktop desktop{1280, 1024};
};

}

TEST_F(Endings, EndSignalsCloseTheWindowAndTheCopiedTextStays)
{
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        Program program(desktop);
        program.Click(kGenerateX, kGenerateY);
        program.Click(kCopyX, kCopyY);
        ASSERT_EQ(kill(program.Pid(), signal_number), 0);
        EXPECT_EQ(program.WaitForExit(), 0);
        EXPECT_EQ(desktop.ClipboardText(), kUnit) << "the copied text outlives the program";
        desktop.SetClipboardText("");
    }
}

TEST_F(Endings, TheMainWindowDestroyedByAnotherClientEndsTheProgram)
{
    Program program(desktop);
    desktop.DestroyWindow(program.WindowId());
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Endings, ALostDisplayEndsTheProgramWithOne)
{
    Program program(desktop);
    // The server closes the program's connection.
    desktop.StatusOf("xdotool windowkill " + std::to_string(program.WindowId()));
    EXPECT_EQ(program.WaitForExit(), 1);
}

TEST_F(Endings, WithoutAnyFontTheBoxComesAndThenGenerateCopyAndCloseWork)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("blanktext-no-fonts-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path config = folder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig><cachedir>" << (folder / "cache").string() << "</cachedir></fontconfig>\n";

    Program program(desktop, {"FONTCONFIG_FILE=" + config.string()}, false);
    // The box titled "信息" comes before the window; it is confirmed with Enter.
    std::string box;
    for (int tries = 0; tries < 100 && box.empty(); ++tries) {
        box = desktop.Run("xdotool search --name '^信息$'");
        if (box.empty())
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(box.empty()) << "no box titled 信息";
    box = box.substr(0, box.find('\n'));
    desktop.StatusOf("xdotool windowfocus --sync " + box + " key Return");

    program.WaitForWindow();
    program.Click(kGenerateX, kGenerateY);
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), kUnit);
    program.Click(kCloseX, kCloseY);
    EXPECT_EQ(program.WaitForExit(), 0);
    std::filesystem::remove_all(folder);
}

}
