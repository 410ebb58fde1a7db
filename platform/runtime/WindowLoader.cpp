#include "kit/ComboboxEx.h"
#include "kit/EditboxEx.h"
#include "runtime/RuntimeErrors.h"
#include "runtime/RuntimeState.h"

#include <new>

namespace blanktext {

namespace {

constexpr int kCreatedEvent = 0;
constexpr int kCloseQueryEvent = 12;
constexpr int kClosingEvent = 1;
constexpr int kPositionChangedEvent = 3;
constexpr int kSizeChangedEvent = 4;
constexpr int kCentredOnScreen = 1;

// Centred means centred on the primary monitor.
Rect WindowPlace(const WindowDesign& design, const Rect& monitor)
{
    Rect place = design.place;
    if (design.position == kCentredOnScreen) {
        place.x = monitor.x + (monitor.width - place.width) / 2;
        place.y = monitor.y + (monitor.height - place.height) / 2;
    }
    return place;
}

std::unique_ptr<Element> CreateElement(const UnitDesign& unit)
{
    std::unique_ptr<Element> element;
    switch (unit.type) {
    case ElementType::WindowEx: {
        const auto* settings = std::get_if<WindowSkinSettings>(&unit.settings);
        element = std::make_unique<WindowEx>(settings ? *settings : WindowSkinSettings{});
        break;
    }
    case ElementType::ButtonEx: {
        const auto* settings = std::get_if<ButtonSettings>(&unit.settings);
        element = std::make_unique<ButtonEx>(unit.place, settings ? *settings : ButtonSettings{});
        break;
    }
    case ElementType::LabelEx: {
        const auto* settings = std::get_if<LabelSettings>(&unit.settings);
        element = std::make_unique<LabelEx>(unit.place, settings ? *settings : LabelSettings{});
        break;
    }
    case ElementType::EditboxEx:
        element = std::make_unique<EditboxEx>(unit.place);
        break;
    case ElementType::ComboboxEx:
        element = std::make_unique<ComboboxEx>(unit.place);
        break;
    }
    element->SetVisible(unit.visible);
    element->SetEnabled(!unit.disabled);
    return element;
}

// The close road: the close-query events, then the window goes, and the loop ends when it
// was the last window of the design.
void CloseWindow(WindowId id)
{
    RuntimeState& runtime = Runtime();
    auto it = runtime.windows.find(id);
    if (it == runtime.windows.end())
        return;
    const std::uint32_t unit = it->second->design->unit_id;
    if (!RaiseEvent(id, unit, kCloseQueryEvent) || !RaiseEvent(id, unit, kClosingEvent))
        return;
    DestroyWindow(id);
    if (runtime.windows.empty() && runtime.loop_entered)
        runtime.host->PostQuit(0);
}

// The steps of opening the start window after its design is found: build it hidden with its
// controls, raise its created, position-changed and size-changed events, show it.
void BuildAndShow(WindowId id, const WindowDesign& design)
{
    RuntimeState& runtime = Runtime();
    ++runtime.event_hold_count;
    WindowSpec spec;
    spec.place = WindowPlace(design, runtime.host->Monitors().primary);
    spec.title = design.title;
    spec.minimizable = design.minimize_allowed;
    spec.maximizable = design.maximize_allowed;
    auto loaded = std::make_unique<LoadedWindow>();
    loaded->design = &design;
    loaded->window = std::make_unique<ElementWindow>(*runtime.host, spec, WindowBehaviour{design.esc_closes});
    loaded->window->on_close_request = [id] { CloseWindow(id); };
    LoadedWindow& window = *loaded;
    runtime.windows[id] = std::move(loaded);

    // The design lists the controls topmost first; they are created from the last to the
    // first, each above those before it.
    for (auto unit = design.units.rbegin(); unit != design.units.rend(); ++unit) {
        std::unique_ptr<Element> created = CreateElement(*unit);
        created->SetEventSink([id, unit_id = unit->id](int event) { return RaiseEvent(id, unit_id, event); });
        Element& element = window.window->Add(std::move(created));
        window.controls[unit->id] = {unit->type, &element};
    }
    TellConstructionComplete(window);
    --runtime.event_hold_count;

    const std::uint32_t unit = design.unit_id;
    RaiseEvent(id, unit, kCreatedEvent);
    auto still_open = [&] { return runtime.windows.count(id) != 0; };
    if (still_open())
        RaiseEvent(id, unit, kPositionChangedEvent);
    if (still_open())
        RaiseEvent(id, unit, kSizeChangedEvent);
    if (still_open() && design.visible)
        runtime.windows[id]->window->Show();
}

}

void DestroyWindow(WindowId id)
{
    RuntimeState& runtime = Runtime();
    auto it = runtime.windows.find(id);
    if (it == runtime.windows.end())
        return;
    // Out of the table first, so that nothing reaches the window while it goes.
    std::unique_ptr<LoadedWindow> window = std::move(it->second);
    runtime.windows.erase(it);
    window.reset();
}

void TellConstructionComplete(LoadedWindow& window)
{
    const std::vector<UnitDesign>& units = window.design->units;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        window.controls.at(unit->id).element->OnWindowBuilt();
    window.window->OnWindowBuilt();
}

void OpenStartWindow(WindowId id)
{
    RuntimeState& runtime = Runtime();
    const WindowDesign* design = runtime.design ? runtime.design->Find(id) : nullptr;
    if (!design)
        FailRuntime("载入启动窗口失败");
    // Memory that runs out before the window is on the screen fails the start as a window
    // or control that cannot be created does.
    try {
        BuildAndShow(id, *design);
    } catch (const std::bad_alloc&) {
        FailRuntime("载入启动窗口失败");
    }
}

}
