#pragma once

// Points well inside the main window's controls, in the window's own coordinates, where the
// end-to-end tests click them.

namespace blanktext::e2e {

constexpr int kEditX = 100, kEditY = 100;
constexpr int kArrowX = 190, kArrowY = 220;
constexpr int kGenerateX = 248, kGenerateY = 220;
constexpr int kCloseX = 336, kCloseY = 220;
constexpr int kCopyX = 344, kCopyY = 180;

}
