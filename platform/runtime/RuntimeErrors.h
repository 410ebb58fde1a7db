#pragma once

#include <string>
#include <string_view>

namespace blanktext {

// Shows the run time's error box with the message and ends the program with exit code −1,
// after emptying the exit-routine list and cleaning up.
[[noreturn]] void FailRuntime(std::string_view message);

// The text of the run time's error box for a message.
std::string RuntimeErrorText(std::string_view message);

}
