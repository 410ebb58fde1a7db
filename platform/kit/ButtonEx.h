#pragma once

#include "Element.h"
#include "SkinFont.h"

#include <string>

namespace blanktext {

struct ButtonSettings {
    std::string caption; // UTF-8
    SkinFont font = SkinFont::Standard1();
    Argb text_colour = {255, 0, 0, 0};
};

// A skinned push button.
//
//   input                      state
//   created                    normal
//   pointer enters             hover
//   pointer leaves             normal
//   left button pressed        pressed
//   left button released       hover, and a click when this button took the press
//
// Being disabled is a flag beside the state: the disabled look wins, and the pointer's
// entering and leaving are not delivered meanwhile.
class ButtonEx : public Element {
public:
    enum class State { Normal, Hover, Pressed };
    static constexpr int kClickEvent = 0;

    ButtonEx(const Rect& place, ButtonSettings settings);

    State GetState() const { return m_state; }
    const ButtonSettings& Settings() const { return m_settings; }

    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event, Element* pressed) override;

protected:
    void Paint(Canvas& canvas) const override;

private:
    void SetState(State state);

    ButtonSettings m_settings;
    State m_state = State::Normal;
};

}
