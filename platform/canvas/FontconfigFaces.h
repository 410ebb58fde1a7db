#pragma once

namespace blanktext {

// Forgets which installed face stands for which requested one, once the font configuration
// that answered has been released; the next request asks the configuration again.
void ForgetResolvedFaces();

}
