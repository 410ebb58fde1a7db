/*
 * Fills the count list when the main window has been created.
 */
#include "Handlers.h"
#include "Program.h"

namespace blanktext {

namespace {

constexpr const char* kCountTitles[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

}

void MainWindowCreated() { FillCountList(); }

// Offers the counts 1 to 9 and selects the first.
void FillCountList()
{
    for (const char* title : kCountTitles)
        AppendListItem(kMainWindow, kCountList, title);
    // GenerateClicked reads this same property as its pass count, so a click appends one filler
    // unit until another count is chosen.
    SetControlProperty(kMainWindow, kCountList, kContentProperty, kWholeControl, PropertyValue::Number(1), 0);
}

}
