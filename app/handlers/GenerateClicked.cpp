#include "Handlers.h"
#include "Program.h"

namespace blanktext {

namespace {

constexpr unsigned char kLineBreakBytes[] = {13, 10};
constexpr ByteSet kLineBreak = {kLineBreakBytes, sizeof kLineBreakBytes};
// U+3000, the ideographic space, in GBK.
constexpr char kIdeographicSpace[] = "\xA1\xA1";

// Appends one filler unit (line break, ideographic space, line break) to the edit box.
void AppendFillerUnit()
{
    char* first_break = BytesToText(kLineBreak);
    char* second_break = BytesToText(kLineBreak);
    char* old_text = GetControlProperty(kMainWindow, kEditBox, kContentProperty, kWholeControl).text;
    char* new_text = JoinTexts({old_text, first_break, kIdeographicSpace, second_break});
    ReleaseBlock(old_text);
    ReleaseBlock(first_break);
    ReleaseBlock(second_break);
    SetControlProperty(kMainWindow, kEditBox, kContentProperty, kWholeControl, PropertyValue::Text(new_text), 0);
    ReleaseBlock(new_text);
}

}

// Appends as many filler units as the number selected in the list.
void GenerateClicked()
{
    const std::int32_t count = GetControlProperty(kMainWindow, kCountList, kContentProperty, kWholeControl).number;
    for (std::int32_t pass = 1; pass <= count; ++pass)
        AppendFillerUnit();
}

}
