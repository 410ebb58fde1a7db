#pragma once

#include "Element.h"
#include "LineLayout.h"
#include "SkinFont.h"
#include "TextDocument.h"
#include "host/Host.h"

#include <optional>
#include <string>

namespace blanktext {

struct EditboxSettings {
    bool multi_line = true;
    bool word_wrap = true;
    SkinFont font = SkinFont::Standard3();
    Argb text_colour = {255, 0, 0, 0};
};

// A skinned edit box: multi-line, word-wrapped, editable text with a caret, a selection, a
// one-step undo record and a vertical scroll bar that shows while the text is taller than
// the box.
class EditboxEx : public Element {
public:
    static constexpr int kChangedEvent = 0;

    EditboxEx(const Rect& place, EditboxSettings settings = {});
    ~EditboxEx() override;

    const std::u16string& Text() const { return m_document.Text(); }
    const TextDocument& Document() const { return m_document; }
    // The program's write of the content: the whole text replaced, caret at the end, no
    // selection, the view back at the first line, the undo record kept, no event.
    void SetTextFromProgram(std::u16string text);

    std::size_t FirstVisibleLine() const { return m_first_line; }
    const LineLayout& Layout() const { return m_layout; }
    bool ScrollBarShown() const { return m_scroll_bar_shown; }
    // The area where the text is laid out, in element coordinates.
    Rect TextArea() const;

    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPress(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event, Element* pressed) override;
    void OnWheel(const PointerEvent& event) override;
    void OnKey(const KeyEvent& event) override;
    void OnText(const TextEvent& event) override;
    void OnFocusChanged(bool focused) override;
    CursorShape Cursor(Point) const override { return CursorShape::IBeam; }

protected:
    void Paint(Canvas& canvas) const override;
    void OnPlaceChanged() override;

private:
    const FontMetrics& Metrics() const;
    FontSpec InstalledFont() const;
    void Relayout();
    void ScrollTo(std::size_t first_line);
    std::size_t PositionAt(Point point) const;
    void MoveCaretVertically(int lines);
    // Runs a user edit: relayout, redraw and the changed event when it changed the text.
    void AfterUserEdit(bool changed);
    void Copy() const;
    void Cut();
    void Paste();
    void UpdateInputSpot();
    void SetCaretVisible(bool visible);

    EditboxSettings m_settings;
    TextDocument m_document;
    LineLayout m_layout;
    std::size_t m_first_line = 0;
    bool m_scroll_bar_shown = false;
    bool m_hovered = false;
    bool m_dragging = false;
    bool m_caret_on = false;
    std::optional<TimerId> m_blink_timer;
};

}
