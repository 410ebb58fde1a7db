// Every test program releases the text libraries' process-wide data when its tests are
// done, as the program does at its end, so that a memory checker sees what is left over.

#include "canvas/Font.h"

#include <gtest/gtest.h>

namespace {

class TextLibrariesEnvironment : public ::testing::Environment {
public:
    void TearDown() override { blanktext::ReleaseTextLibraries(); }
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TextLibrariesEnvironment);

}
