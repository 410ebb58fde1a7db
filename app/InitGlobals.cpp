#include "Program.h"

namespace blanktext {

// The program has no global variables to set up.
void InitGlobals() {}

}
