#pragma once

#include "BuiltinButtonSkin.h"
#include "Element.h"
#include "ScaledSkin.h"
#include "SkinFont.h"

#include <memory>
#include <string>

namespace blanktext {

struct ButtonSettings {
    std::string caption; // UTF-8
    std::shared_ptr<const SkinImageSet> skin = BuiltinButtonSkin();
    SkinFont font = SkinFont::Standard1();
    Argb text_colour = {255, 0, 0, 0};
};

// A skinned push button.
//
//   input                      state     image slot
//   created                    normal    1
//   pointer enters             hover     2
//   pointer leaves             normal    1
//   left button pressed        pressed   3
//   left button released       hover     2, and a click when this button took the press
//
// Being disabled, by its own flag or by its window's, is a flag beside the state: it shows
// slot 4 whatever the state, and the pointer's entering and leaving are not delivered
// meanwhile. A new look replaces the old one at once.
class ButtonEx : public Element {
public:
    enum class State { Normal, Hover, Pressed };
    static constexpr int kClickEvent = 0;
    static constexpr int kDisabledSlot = 4;

    ButtonEx(const Rect& place, ButtonSettings settings);

    State GetState() const { return m_state; }
    const ButtonSettings& Settings() const { return m_settings; }
    // The skin slot that the button shows now.
    int CurrentSlot() const;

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
    // Painting is const, but the scaled images are only a cache of the settings.
    mutable ScaledSkin m_skin;
};

}
