// Endings that come from outside the window: the end signals, the main window destroyed by
// another client, a lost display. And a system that knows no font at all.

#include "Desktop.h"
#include "MainWindowPlaces.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

const std::string kUnit = "\r\n\u3000\r\n";

// Whether a memcheck report counts any block as definitely lost.
bool LosesMemory(const std::string& report)
{
    const std::string counted = "definitely lost: ";
    for (auto at = report.find(counted); at != std::string::npos; at = report.find(counted, at + 1)) {
        if (report.compare(at + counted.size(), 2, "0 ") != 0)
            return true;
    }
    return false;
}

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

// A font configuration that knows no font, in a folder of its own.
class NoFonts : public Endings {
protected:
    NoFonts()
    {
        std::filesystem::create_directories(m_folder);
        std::ofstream(Config()) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                   "<fontconfig><cachedir>" << (m_folder / "cache").string() << "</cachedir></fontconfig>\n";
    }
    ~NoFonts() override { std::filesystem::remove_all(m_folder); }

    ProgramStart Start() const
    {
        ProgramStart start;
        start.environment = {"FONTCONFIG_FILE=" + Config().string()};
        start.wait_for_window = false;
        return start;
    }

    // The box titled "信息" that comes before the window; empty when none came.
    std::string WaitForTheBox() const
    {
        for (int tries = 0; tries < 100; ++tries) {
            const std::string found = desktop.Run("xdotool search --name '^信息$'");
            if (!found.empty())
                return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Until the box is gone: the box carries the program's process id too, so the window
    // is looked for only after it.
    void WaitUntilTheBoxCloses() const
    {
        for (int tries = 0; tries < 100 && !desktop.Run("xdotool search --name '^信息$'").empty(); ++tries)
            std::this_thread::sleep_for(100ms);
    }

private:
    std::filesystem::path Config() const { return m_folder / "fonts.conf"; }

    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("blanktext-no-fonts-" + std::to_string(getpid()));
};

TEST_F(NoFonts, TheBoxComesAndThenGenerateCopyAndCloseWork)
{
    Program program(desktop, Start());
    const std::string box = WaitForTheBox();
    ASSERT_FALSE(box.empty()) << "no box titled 信息";
    desktop.StatusOf("xdotool windowfocus --sync " + box + " key Return");
    WaitUntilTheBoxCloses();

    program.WaitForWindow();
    program.Click(kGenerateX, kGenerateY);
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), kUnit);
    program.Click(kCloseX, kCloseY);
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(NoFonts, AnEndSignalWhileTheBoxIsOpenClosesBoxAndWindow)
{
    Program program(desktop, Start());
    ASSERT_FALSE(WaitForTheBox().empty()) << "no box titled 信息";
    ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// The main road under valgrind's memory checker, with no suppression at all: the program
// releases everything that it and its text libraries made.
TEST_F(Endings, TheMainRoadLosesNoMemoryUnderValgrind)
{
    if (desktop.StatusOf("command -v valgrind >/dev/null") != 0)
        GTEST_SKIP() << "valgrind is not installed";
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("blanktext-memcheck-" + std::to_string(getpid()) + ".log");
    ProgramStart start;
    start.launcher = {"valgrind", "--leak-check=full", "--log-file=" + log.string()};
    start.wait_for_window = false;
    Program program(desktop, start);
    program.WaitForWindow(std::chrono::seconds(60));
    program.Click(kGenerateX, kGenerateY);
    program.Click(kCopyX, kCopyY);
    program.Click(kCloseX, kCloseY);
    EXPECT_EQ(program.WaitForExit(std::chrono::seconds(60)), 0);
    std::ifstream file(log);
    const std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    ASSERT_NE(report.find("HEAP SUMMARY"), std::string::npos) << report;
    EXPECT_FALSE(LosesMemory(report)) << report;
    EXPECT_EQ(report.find("Invalid "), std::string::npos) << report;
}

}
