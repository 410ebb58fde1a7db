#pragma once

#include "CaptionButtonSet.h"
#include "ScaledSkin.h"
#include "canvas/Canvas.h"

#include <optional>
#include <vector>

namespace blanktext {

// The row of caption buttons of a window skin, right-aligned at the window's top edge, one
// button per set with no gap between them. Each button is normal, hover or pressed, and
// optionally selected (its slot four higher). A change of look cross-fades: the new look's
// opacity rises by a fixed step every fade interval while the old look's falls.
class CaptionButtons {
public:
    static constexpr int kFadeStep = 35;

    CaptionButtons(const std::vector<CaptionButtonSet>& sets, int fade_interval_ms);

    // Places the row for a window of this size.
    void Layout(Size window_size);
    const Rect& Row() const { return m_row; }
    Rect ButtonPlace(int index) const { return m_buttons[index].place; }
    int Count() const { return static_cast<int>(m_buttons.size()); }
    // The milliseconds between two fade steps; 0 when a new look shows at once.
    int FadeInterval() const { return m_fade_interval; }

    // The button that takes a point: strictly inside the row and strictly right of the
    // button's left edge. Nothing while the buttons are disabled.
    std::optional<int> ButtonAt(Point window_point) const;

    // --- Input; each gives true when a look changed.
    bool Hover(Point window_point);
    bool Leave();
    bool Press(Point window_point);
    // The release ends the press. It gives the action of the button when the pointer is
    // still over the one that took the press.
    std::optional<int> Release(Point window_point);
    bool IsPressed() const { return m_pressed.has_value(); }

    void SetSelected(int index, bool selected);
    bool IsSelected(int index) const { return m_buttons[index].selected; }
    void SetEnabled(bool enabled);
    // The index of the first button with this action.
    std::optional<int> Find(CaptionAction action) const;

    // The skin slot that a button shows now.
    int SlotOf(int index) const;

    // --- Fade
    bool IsFading() const;
    // One fade interval passed.
    void StepFade();

    void Paint(Canvas& canvas);

private:
    enum class State { Normal, Hover, Pressed };
    struct Button {
        explicit Button(ScaledSkin scaled_skin) : skin(std::move(scaled_skin)) {}
        ScaledSkin skin;
        int action = 0;
        Rect place;
        State state = State::Normal;
        bool selected = false;
        int shown_slot = 1;
        int previous_slot = 1;
        int fade_opacity = 255; // of the shown look over the previous one
    };

    // Brings every button's look up to its state; gives true when one changed.
    bool Refresh();
    void DrawSlot(Canvas& canvas, Button& button, int slot, std::uint8_t opacity);

    std::vector<Button> m_buttons;
    // The last set's offsets place the whole row.
    int m_right_offset = 0;
    int m_top_offset = 0;
    Rect m_row;
    int m_fade_interval = 0;
    bool m_enabled = true;
    std::optional<int> m_pressed;
    std::optional<int> m_hovered;
};

}
