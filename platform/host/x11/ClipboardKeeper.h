#pragma once

#include "XlibHeaders.h"

#include <memory>
#include <string>

namespace blanktext {

// Starts a detached process that takes CLIPBOARD for the text on the display of `display`
// and serves it until another client takes the selection, so that the text outlives this
// process. Waits at most a second for the keeper to confirm; true when it did.
bool StartClipboardKeeper(Display* display, std::shared_ptr<const std::string> text);

}
