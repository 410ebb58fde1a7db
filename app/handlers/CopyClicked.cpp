#include "Handlers.h"
#include "Program.h"

namespace blanktext {

// Puts the edit box's whole text on the clipboard as plain text.
void CopyClicked()
{
    static constexpr char kEmptyText[] = "";
    char* text = GetControlProperty(kMainWindow, kEditBox, kContentProperty, kWholeControl).text;
    PutClipboardText(text ? text : kEmptyText);
    ReleaseBlock(text);
}

}
