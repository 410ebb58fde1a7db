#pragma once

#include <vector>

namespace blanktext {

// The program's default application icon in the layout of _NET_WM_ICON: for each size its
// width, its height and then its pixels as straight (not premultiplied) ARGB, one per long.
std::vector<unsigned long> DefaultIconProperty();

}
