/*
 * Adds an item to a drop-down list of an open window, converting the GBK title to UTF-16, with
 * null taken as empty. A missing control or any other type gives 0.
 */
#include "kit/ComboboxEx.h"
#include "runtime/ControlLookup.h"
#include "text/Gbk.h"

#include <cstring>

namespace blanktext {

int AppendListItem(WindowId window, ControlId control, const char* title, int icon, int value, int position)
{
    const LoadedWindow::Control* found = FindControl(window, control);
    if (!found || found->type != ElementType::ComboboxEx)
        return 0;
    const char* text = title ? title : "";
    return static_cast<ComboboxEx&>(*found->element).AddItem({GbkToUtf16({text, std::strlen(text)}), icon, value},
                                                            position);
}

}
