/*
 * The kit's popup menu and its drawn face. Measure fixes the menu's size from the entries once, in
 * the constructor. EntryRect stacks the entries from that size, and the Panel uses it both to
 * hit-test and to paint. Open closes any open window and builds a popup ElementWindow holding a
 * Panel. A close request, an outside press or deactivation closes the menu. A completed click on
 * an entry goes through Pick, which closes the menu and then reports the command. A closed window
 * is kept in m_closed_window rather than destroyed, because closing happens inside that window's
 * own handlers.
 */
#include "PopupMenu.h"

#include "SkinFont.h"
#include "SkinText.h"
#include "text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace blanktext {

namespace {

// The label's insets inside an entry row, used both when measuring and when painting.
constexpr int kLabelLeft = 24;
constexpr int kLabelRight = 16;
constexpr int kNoEntry = -1;

// Sums the advances of each UTF-16 unit in the installed face of standard font 3, the font that
// Paint draws labels with, so the measured width fits the drawn text.
double LabelWidth(std::string_view utf8)
{
    const FontMetrics& metrics = MetricsFor(SkinFont::Standard3().InstalledSpec());
    double width = 0;
    for (char16_t c : Utf8ToUtf16(utf8))
        width += metrics.Advance(c);
    return width;
}

}

// The menu's face inside its window: the entries from top to bottom, the one under the
// pointer highlighted when it is enabled.
class PopupMenu::Panel final : public Element {
public:
    Panel(PopupMenu& menu, const Rect& place) : Element(place), m_menu(menu) {}

    void OnPointerMove(const PointerEvent& event) override { SetHovered(EntryAt(event.position)); }
    void OnPointerLeave() override { SetHovered(kNoEntry); }
    void OnPress(const PointerEvent& event) override { m_pressed = EntryAt(event.position); }
    void OnRelease(const PointerEvent& event, Element*) override
    {
        const int entry = EntryAt(event.position);
        // Only a press and a release on the same enabled entry pick it. m_menu.Pick closes the
        // window whose input is being handled here.
        const bool picked = entry != kNoEntry && entry == m_pressed;
        m_pressed = kNoEntry;
        if (picked)
            m_menu.Pick(m_menu.m_entries[static_cast<std::size_t>(entry)].command);
    }

protected:
    void Paint(Canvas& canvas) const override
    {
        const Rect whole{0, 0, Place().width, Place().height};
        canvas.FillRect(whole, Argb::FromRgb(0xFAFBFD, 245));
        canvas.StrokeRect(whole, Argb::FromRgb(0xAAB2BD));
        canvas.StrokeRect(whole.Inset(1, 1, 1, 1), Argb::FromRgb(0xFFFFFF, 179));
        const SkinFont font = SkinFont::Standard3();
        for (std::size_t index = 0; index < m_menu.m_entries.size(); ++index) {
            const MenuEntry& entry = m_menu.m_entries[index];
            const Rect rect = m_menu.EntryRect(index);
            // A separator is drawn as a one-pixel line across the middle of its row, inset 4
            // pixels at each side.
            if (entry.IsSeparator()) {
                canvas.FillRect({rect.x + 4, rect.y + rect.height / 2, rect.width - 8, 1}, Argb::FromRgb(0xD0D4DA));
                continue;
            }
            // A disabled entry never gets a highlight, and EntryAt never returns one anyway.
            if (entry.enabled && static_cast<int>(index) == m_hovered)
                canvas.FillRect(rect, Argb::FromRgb(0x12B8FE, 179));
            const Argb colour = entry.enabled ? Argb::FromRgb(0x000000) : Argb::FromRgb(0xA0A0A0);
            DrawSkinText(canvas, entry.label, rect.Inset(kLabelLeft, 0, kLabelRight, 0), font, colour,
                         {HorizontalAlign::Left, VerticalAlign::Middle, false});
        }
    }

private:
    // Only enabled, non-separator entries can be hit, so separators and disabled entries never
    // hover or press.
    int EntryAt(Point point) const
    {
        for (std::size_t index = 0; index < m_menu.m_entries.size(); ++index) {
            const MenuEntry& entry = m_menu.m_entries[index];
            if (!entry.IsSeparator() && entry.enabled && m_menu.EntryRect(index).Contains(point))
                return static_cast<int>(index);
        }
        return kNoEntry;
    }

    void SetHovered(int entry)
    {
        if (entry == m_hovered)
            return;
        m_hovered = entry;
        Invalidate();
    }

    PopupMenu& m_menu;
    int m_hovered = kNoEntry;
    int m_pressed = kNoEntry;
};

PopupMenu::PopupMenu(Host& host, std::vector<MenuEntry> entries)
    : m_host(host), m_entries(std::move(entries)), m_size(Measure(m_entries))
{
}

PopupMenu::~PopupMenu() = default;

// For example, an item, a separator and an item give a height of 4 + 22 + 7 + 22 = 55. The width
// is 4 + 24 + the widest label rounded up + 16.
Size PopupMenu::Measure(const std::vector<MenuEntry>& entries)
{
    double label_width = 0;
    int height = 2 * kFrame;
    for (const MenuEntry& entry : entries) {
        height += entry.IsSeparator() ? kSeparatorHeight : kItemHeight;
        if (!entry.IsSeparator())
            label_width = std::max(label_width, LabelWidth(entry.label));
    }
    return {2 * kFrame + kLabelLeft + static_cast<int>(std::ceil(label_width)) + kLabelRight, height};
}

Rect PopupMenu::EntryRect(std::size_t index) const
{
    // The top is the frame plus the heights of all earlier entries. An index past the end gets an
    // item-high rectangle below the last entry.
    int top = kFrame;
    for (std::size_t i = 0; i < index && i < m_entries.size(); ++i)
        top += m_entries[i].IsSeparator() ? kSeparatorHeight : kItemHeight;
    const int height = index < m_entries.size() && m_entries[index].IsSeparator() ? kSeparatorHeight : kItemHeight;
    return {kFrame, top, m_size.width - 2 * kFrame, height};
}

void PopupMenu::Open(Point screen_point)
{
    Close();
    // Drops the window kept from an earlier close, and also the one the Close just above may have
    // moved there.
    m_closed_window.reset();
    const Size size = m_size;
    // The monitor holding the point bounds the placement.
    const Rect monitor = m_host.Monitors().Holding({screen_point.x, screen_point.y, 1, 1});
    Rect place{screen_point.x, screen_point.y, size.width, size.height};
    // The menu moves to the left or above the point when it would pass the monitor's edge, but
    // never past the monitor's left or top.
    if (place.Right() > monitor.Right())
        place.x = std::max(monitor.x, screen_point.x - size.width);
    if (place.Bottom() > monitor.Bottom())
        place.y = std::max(monitor.y, screen_point.y - size.height);
    WindowSpec spec;
    spec.place = place;
    spec.popup = true;
    m_window = std::make_unique<ElementWindow>(m_host, spec);
    m_window->Add(std::make_unique<Panel>(*this, Rect{0, 0, size.width, size.height}));
    // Esc in the menu closes the menu alone.
    m_window->on_close_request = [this] { Close(); };
    m_window->on_outside_press = [this] { Close(); };
    m_window->on_deactivated = [this] { Close(); };
    m_window->Show();
}

void PopupMenu::Close()
{
    if (!m_window)
        return;
    m_window->Hide();
    // Hidden but not destroyed here, since this can run from inside the window's own event
    // handling.
    m_closed_window = std::move(m_window);
    if (on_closed)
        on_closed();
}

void PopupMenu::Pick(int command)
{
    // Closing first means on_closed runs before on_command, and the callback sees the menu already
    // closed.
    Close();
    if (on_command)
        on_command(command);
}

}
