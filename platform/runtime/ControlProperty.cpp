/*
 * Reads and writes control properties by index for the program. Each call finds the control
 * through its open window, and a window or control that is not there reads as the number 0 and
 * ignores a write. The four place properties go through PlaceField on a copy of the element's
 * place, and a write puts the whole changed place back. Content means GBK text for an EditboxEx
 * and the selection number for a ComboboxEx; other types read 0 and ignore it.
 */
#include "kit/ComboboxEx.h"
#include "kit/EditboxEx.h"
#include "runtime/ControlLookup.h"
#include "runtime/NewText.h"
#include "runtime/RuntimeState.h"

#include <cstring>

namespace blanktext {

namespace {

// The properties that every control shares, and property 8, the content of the controls
// that have one.
enum PropertyIndex { kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kVisible = 5, kDisabled = 6, kContent = 8 };

// Left, top, width or height of a place, by property index.
int& PlaceField(Rect& place, int property_index)
{
    // Any index other than left, top or width gives the height; both callers reach this only for
    // the four place indices.
    switch (property_index) {
    case kLeft:
        return place.x;
    case kTop:
        return place.y;
    case kWidth:
        return place.width;
    default:
        return place.height;
    }
}

}

// Looks the window up among the open ones first, then its control through LoadedWindow::Find, so a
// closed window never reaches the control map.
const LoadedWindow::Control* FindControl(WindowId window, ControlId control)
{
    RuntimeState& runtime = Runtime();
    auto it = runtime.windows.find(window);
    return it == runtime.windows.end() ? nullptr : it->second->Find(control);
}

// The unnamed last argument, the element index, is not used by any property here.
PropertyValue GetControlProperty(WindowId window, ControlId control, int property_index, int)
{
    const LoadedWindow::Control* found = FindControl(window, control);
    if (!found)
        return PropertyValue::Number(0);
    Element& element = *found->element;
    switch (property_index) {
    case kLeft:
    case kTop:
    case kWidth:
    case kHeight: {
        // The place is copied, so reading changes nothing; for example place (10, 20, 100, 30)
        // with index 2 gives 100.
        Rect place = element.Place();
        return PropertyValue::Number(PlaceField(place, property_index));
    }
    case kVisible:
        return PropertyValue::Number(element.IsVisible() ? 1 : 0);
    case kDisabled:
        // Disabled is the inverse of enabled: 1 when the element is not enabled, else 0.
        return PropertyValue::Number(element.IsEnabled() ? 0 : 1);
    case kContent:
        if (found->type == ElementType::EditboxEx) {
            PropertyValue value{PropertyValue::Kind::Text, 0, nullptr};
            // The text goes into a block from NewTextBlock that the caller owns and releases.
            value.text = static_cast<EditboxEx&>(element).TextAsGbk(NewTextBlock);
            return value;
        }
        if (found->type == ElementType::ComboboxEx)
            return PropertyValue::Number(static_cast<ComboboxEx&>(element).Selection());
        break;
    default:
        break;
    }
    return PropertyValue::Number(0);
}

void SetControlProperty(WindowId window, ControlId control, int property_index, int, const PropertyValue& value, int)
{
    const LoadedWindow::Control* found = FindControl(window, control);
    if (!found)
        return;
    Element& element = *found->element;
    switch (property_index) {
    case kLeft:
    case kTop:
    case kWidth:
    case kHeight: {
        Rect place = element.Place();
        // Only the chosen field changes; setting width 200 on (10, 20, 100, 30) passes (10, 20,
        // 200, 30) to SetPlace.
        PlaceField(place, property_index) = value.number;
        element.SetPlace(place);
        return;
    }
    case kVisible:
        // Any nonzero number shows the element.
        element.SetVisible(value.number != 0);
        return;
    case kDisabled:
        // 0 enables the element, any other number disables it.
        element.SetEnabled(value.number == 0);
        return;
    case kContent:
        if (found->type == ElementType::EditboxEx) {
            // A null text sets empty content.
            const char* text = value.text ? value.text : "";
            static_cast<EditboxEx&>(element).SetTextFromGbk({text, std::strlen(text)});
        } else if (found->type == ElementType::ComboboxEx) {
            // Only the number is used for a list; content writes to other element types are
            // ignored.
            static_cast<ComboboxEx&>(element).SelectFromProgram(value.number);
        }
        return;
    default:
        return;
    }
}

}
