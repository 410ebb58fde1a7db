/*
 * Carries a raised event to the program's handler: RaiseEvent finds the open window, takes the
 * bindings of the window itself or of one of its controls from its design, and calls the handler
 * that the binding for that event names. Handlers are looked up by name in the program's table on
 * every raise.
 */
#include "runtime/RuntimeState.h"

namespace blanktext {

namespace {

void (*BoundHandler(const std::vector<EventBinding>& bindings, int event_index))()
{
    // Only the first binding for the event counts; a name missing from the table runs nothing,
    // even if a later binding matches.
    for (const EventBinding& binding : bindings) {
        if (binding.event != event_index)
            continue;
        const HandlerTable& handlers = Runtime().program->handlers;
        auto it = handlers.find(binding.handler);
        return it == handlers.end() ? nullptr : it->second;
    }
    return nullptr;
}

const std::vector<EventBinding>* BindingsOf(const WindowDesign& design, std::uint32_t unit)
{
    // The window's own unit id is checked before its controls.
    if (unit == design.unit_id)
        return &design.bindings;
    for (const UnitDesign& control : design.units)
        if (control.id == unit)
            return &control.bindings;
    return nullptr;
}

}

bool RaiseEvent(WindowId window, std::uint32_t unit, int event_index)
{
    RuntimeState& runtime = Runtime();
    // Held events are dropped, not queued, and still report not vetoed.
    if (runtime.event_hold_count > 0)
        return true;
    auto it = runtime.windows.find(window);
    if (it == runtime.windows.end())
        return true;
    const std::vector<EventBinding>* bindings = BindingsOf(*it->second->design, unit);
    if (!bindings)
        return true;
    if (auto handler = BoundHandler(*bindings, event_index))
        handler();
    return true;
}

}
