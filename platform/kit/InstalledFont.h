#pragma once

#include "SkinFont.h"

namespace blanktext {

// The backend font for a skin font setting, its face resolved to one that the system has.
FontSpec InstalledFont(const SkinFont& font);

}
