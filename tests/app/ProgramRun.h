#pragma once

#include "Handlers.h"
#include "Program.h"
#include "host/headless/HeadlessHost.h"
#include "runtime/ProcessStart.h"
#include "text/Gbk.h"
#include "text/Unicode.h"

#include <gtest/gtest.h>

namespace blanktext::testing {

// Where the controls of the main window are, for clicks.
constexpr Point kGenerateButtonCentre{248, 220};
constexpr Point kCopyButtonCentre{344, 180};
constexpr Point kCloseButtonCentre{336, 220};
constexpr Point kEditBoxInside{100, 100};
constexpr Point kListArrow{190, 220};

// Runs the real program on a headless host; the test queues the user's steps first.
class ProgramRun : public ::testing::Test {
protected:
    int Run(std::string_view design = kMainWindowDesign)
    {
        m_design = design;
        const ProgramDefinition program{StartProgram, m_design, kProgramHandlers};
        return host.RunToExit([&] { return RunProcess(program, host); });
    }

    // The edit box's content as the program reads it: GBK bytes.
    static std::string EditBoxBytes()
    {
        char* text = GetControlProperty(kMainWindow, kEditBox, kContentProperty, kWholeControl).text;
        std::string bytes = text ? text : "";
        ReleaseBlock(text);
        return bytes;
    }

    static int SelectedCount()
    {
        return GetControlProperty(kMainWindow, kCountList, kContentProperty, kWholeControl).number;
    }

    // The clipboard's text in GBK, as the program put it there.
    std::string ClipboardBytes() const
    {
        return host.Clipboard() ? Utf16ToGbk(Utf8ToUtf16(*host.Clipboard())) : std::string();
    }

    HeadlessHost host{{1920, 1080}};

private:
    std::string_view m_design;
};

}
