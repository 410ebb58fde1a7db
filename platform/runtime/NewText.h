#pragma once

#include <string_view>

namespace blanktext {

// A new run-time text of the bytes, absent when they are empty.
char* NewText(std::string_view bytes);

}
