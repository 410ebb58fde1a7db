#pragma once

#include "runtime/Runtime.h"

#include <string_view>

namespace blanktext {

// The start window and the controls that the handlers name.
constexpr WindowId kMainWindow = 0x52010001;
constexpr ControlId kEditBox = 0x16010008;
constexpr ControlId kCloseButton = 0x16010009;
constexpr ControlId kGenerateButton = 0x1601000a;
constexpr ControlId kCountList = 0x1601000c;
constexpr ControlId kCopyButton = 0x1601000d;

// Property 8: the edit box's content, the drop-down list's current selection.
constexpr int kContentProperty = 8;
constexpr int kWholeControl = -1;

int StartProgram();
void InitGlobals();
void ProgramExit();

}

// The window design, embedded at build time.
extern const std::string_view kMainWindowDesign;
