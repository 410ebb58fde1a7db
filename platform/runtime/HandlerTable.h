#pragma once

#include <map>
#include <string>

namespace blanktext {

// The program's handlers by the names that its window design binds to events.
using HandlerTable = std::map<std::string, void (*)(), std::less<>>;

}
