#pragma once

#include "host/headless/HeadlessHost.h"
#include "kit/ComboboxEx.h"
#include "kit/EditboxEx.h"
#include "runtime/Runtime.h"

#include <functional>
#include <string_view>

namespace blanktext::bench {

// Runs the real program, its window built from the embedded design, on a headless host and
// calls `body` from inside its event loop, as one step of input would run; then closes the
// window with Esc. Aborts when the program does not end with exit code 0.
void RunInProgram(const std::function<void(HeadlessHost&)>& body);

// --- Within RunInProgram

EditboxEx& EditBox();
ComboboxEx& CountList();
// The centre of a control of the main window, in window coordinates, for the pointer.
Point CentreOf(ControlId control);
// The program's own write of the edit box's content (GBK).
void WriteEditBox(const std::string& gbk);
// Sets the drop-down list's selection: the count that "生成字符" reads.
void SelectCount(int count);
// Composites and shows the main window when something changed since the last frame.
void FlushMainWindow();

}
