// The clipboard with other clients as they may be: a requestor that tries to take a hold on
// the program, owners that answer slowly, without end or not at all, and clients that ask
// for the older plain-text forms, also after the program has ended. The other client is
// the clipboard peer (tests/tools).

#include "Desktop.h"
#include "MainWindowPlaces.h"

// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "support/TextPropertyText.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The clipboard peer, run on the desktop; it reports on its standard output and ends its
// lasting work when its standard input closes.
class Peer {
public:
    Peer(const Desktop& desktop, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{BLANKTEXT_CLIPBOARD_PEER};
        command.insert(command.end(), arguments.begin(), arguments.end());
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", desktop.Display().c_str(), 1);
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            ExecOrExit(command);
        }
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = output[0];
    }
    ~Peer()
    {
        close(m_input);
        close(m_output);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // The next line that it printed; nothing when none came within the limit.
    std::optional<std::string> NextLine(std::chrono::milliseconds limit = 10s)
    {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const auto end = m_pending.find('\n');
            if (end != std::string::npos) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd entry{m_output, POLLIN, 0};
            char buffer[256];
            ssize_t got = 0;
            if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0)
                return std::nullopt;
            if ((got = read(m_output, buffer, sizeof buffer)) <= 0)
                return std::nullopt;
            m_pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Waits for it to end by itself; false when it still runs after the limit.
    bool WaitForEnd(std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
};

// A text of many short lines, large enough to go between clients in INCR chunks.
std::string LargeText()
{
    std::string text;
    for (int line = 0; text.size() < 300 * 1024; ++line)
        text += std::to_string(line) + " the quick brown fox jumps over the lazy dog\r\n";
    return text;
}

// Compound text as Xlib reads it, in UTF-8.
std::string FromCompoundText(const Desktop& desktop, const std::string& bytes)
{
    Display* display = XOpenDisplay(desktop.Display().c_str());
    std::string text = blanktext::testing::Utf8OfTextProperty(display, XInternAtom(display, "COMPOUND_TEXT", False), bytes);
    XCloseDisplay(display);
    return text;
}

class Clipboard : public ::testing::Test {
protected:
    Window ClipboardOwner() const
    {
        Display* display = XOpenDisplay(desktop.Display().c_str());
        const Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
        XCloseDisplay(display);
        return owner;
    }

    // Pastes the text that another client offers, then presses "复制" and waits until the
    // program owns the clipboard.
    void PasteAndCopy(const Program& program, const std::string& text) const
    {
        desktop.SetClipboardText(text);
        const Window other = ClipboardOwner();
        program.Click(kEditX, kEditY);
        program.Key("ctrl+v");
        program.Click(kCopyX, kCopyY);
        for (int i = 0; i < 500 && ClipboardOwner() == other; ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_NE(ClipboardOwner(), other);
    }

    Desktop desktop{1280, 1024};
};

}

TEST_F(Clipboard, AHostileRequestorLeavesTheWindowWorking)
{
    Program program(desktop);
    const std::string text = LargeText();
    PasteAndCopy(program, text);

    Peer attacker(desktop, {"attack", std::to_string(program.WindowId())});
    EXPECT_EQ(attacker.NextLine(), "asked for the program's window and the owner's window");
    const auto multiple = attacker.NextLine().value_or("");
    EXPECT_EQ(multiple.rfind("multiple refused", 0), 0u) << multiple;
    EXPECT_EQ(attacker.NextLine(), "stalled INCR");
    EXPECT_EQ(attacker.NextLine(), "done");

    // While the stalled transfer waits, another client reads the text, and the window still
    // takes clicks and keys and 复制 takes the clipboard.
    EXPECT_TRUE(desktop.ClipboardText() == text);
    program.Click(kEditX, kEditY);
    program.Key("ctrl+a");
    program.Type("after");
    program.Click(kCopyX, kCopyY);
    const std::string copied = desktop.ClipboardText().value_or("(none)");
    EXPECT_TRUE(copied == "after") << copied.substr(0, 60);
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Clipboard, APasteFromAnOwnerThatStallsFloodsOrTricklesInsertsNothing)
{
    struct Case {
        const char* manner;
        std::chrono::milliseconds at_most;
    };
    // Silent: a second without an answer. Flood: the size bound, reached at once. Trickle:
    // a byte every 0.9 s is progress, so the ten seconds that a read may take in all.
    const Case cases[] = {{"silent", 4s}, {"flood", 5s}, {"trickle", 13s}};
    Program program(desktop);
    program.Click(kEditX, kEditY);
    program.Type("typed");
    for (const Case& c : cases) {
        Peer owner(desktop, {"serve", c.manner, "UTF8_STRING", "x"});
        ASSERT_EQ(owner.NextLine(), "ready") << c.manner;
        program.Click(kEditX, kEditY);
        const auto start = Clock::now();
        program.Key("ctrl+v");
        // The program takes the clipboard from the owner, which then ends, only once the
        // paste has given up.
        program.Click(kCopyX, kCopyY);
        EXPECT_TRUE(owner.WaitForEnd(15s)) << c.manner;
        EXPECT_LT(Clock::now() - start, c.at_most) << c.manner;
        EXPECT_EQ(desktop.ClipboardText(), "typed") << c.manner;
    }
    // The undo record is still the one from the typing: undo takes back the last letter.
    program.Click(kEditX, kEditY);
    program.Key("ctrl+z");
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), "type");
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Clipboard, TheRightClickMenuAsksTheOwnerForItsTargetsOnly)
{
    Program program(desktop);
    Peer owner(desktop, {"serve", "flood", "UTF8_STRING", "x"});
    ASSERT_EQ(owner.NextLine(), "ready");
    program.RightClick(60, 60);
    EXPECT_EQ(owner.NextLine(), "asked TARGETS");
    // A click beside the menu closes it without a command.
    program.Click(300, 150);
    EXPECT_EQ(owner.NextLine(1s), std::nullopt) << "nothing more was asked";
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Clipboard, CopiedTextComesInTheOlderFormsAlsoAfterTheProgramEnded)
{
    Program program(desktop);
    PasteAndCopy(program, "字 caf\u00e9\r\nx");
    for (const char* owner : {"the program", "the keeper"}) {
        // Latin-1 has no 字: Xlib puts "?" for it. Compound text has no carriage return.
        EXPECT_EQ(desktop.Run("timeout 5 xclip -o -selection clipboard -t STRING"), "? caf\xe9\r\nx") << owner;
        EXPECT_EQ(FromCompoundText(desktop, desktop.Run("timeout 5 xclip -o -selection clipboard -t COMPOUND_TEXT")),
                  "字 caf\u00e9\nx")
            << owner;
        if (program.IsRunning()) {
            program.Key("Escape");
            EXPECT_EQ(program.WaitForExit(), 0);
        }
    }
}

}
