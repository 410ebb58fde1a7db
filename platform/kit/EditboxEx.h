#pragma once

#include "Element.h"
#include "LineImageCache.h"
#include "LineLayout.h"
#include "PopupMenu.h"
#include "ScrollBar.h"
#include "SkinFont.h"
#include "TextDocument.h"
#include "host/Host.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace blanktext {

struct EditboxSettings {
    bool multi_line = true;
    bool word_wrap = true;
    SkinFont font = SkinFont::Standard3();
    Argb text_colour = {255, 0, 0, 0};
    // Room kept free at the right end of the text area, beyond the usual margin.
    int extra_right_inset = 0;
};

// A skinned edit box: multi-line, word-wrapped, editable text with a caret, a selection, a
// one-step undo record, a vertical scroll bar that shows while the text is taller than the
// box and a right-click menu of the editing commands. As a single-line box (the text part
// of a drop-down list) it shows one vertically centred line that scrolls sideways to keep
// the caret in view.
class EditboxEx : public Element {
public:
    static constexpr int kChangedEvent = 0;
    static constexpr int kTextInset = 3;
    static constexpr int kBlinkIntervalMs = 400;
    static constexpr std::size_t kLineImagesKept = 64;

    // The editing commands, numbered as the right-click menu numbers them.
    enum Command : int { kCut = 1, kCopy = 2, kPaste = 3, kUndo = 4, kSelectAll = 5 };

    EditboxEx(const Rect& place, EditboxSettings settings = {});
    ~EditboxEx() override;

    // The whole text in one piece (see TextDocument::View).
    std::u16string_view Text() const { return m_document.Text(); }
    const TextDocument& Document() const { return m_document; }
    // The program's write of the content: the whole text replaced, caret at the end, no
    // selection, the view back at the start, the undo record kept, no event.
    void SetTextFromProgram(std::u16string text);
    // The same write from GBK bytes (up to the first zero byte), copied and converted here.
    void SetTextFromGbk(std::string_view gbk);
    // The content as the program reads it: GBK, "?" for characters that GBK lacks, written
    // straight into the block that `allocate` gives for its size with a terminating zero.
    // Null, with nothing allocated, when the box is empty.
    char* TextAsGbk(char* (*allocate)(std::size_t size)) const;

    // Runs one of the editing commands as the user would.
    void RunCommand(int command);
    bool IsCommandEnabled(int command) const;

    // Keeps the focused look while something that belongs to the box is open (the popup
    // list of a drop-down list), whether or not the box has the keys.
    void HoldFocusLook(bool hold);
    bool ShowsFocusLook() const;
    bool IsCaretShown() const;

    std::size_t FirstVisibleLine() const { return m_first_line; }
    int HorizontalOffset() const { return m_scroll_x; }
    const LineLayout& Layout() const { return m_layout; }
    bool ScrollBarShown() const { return m_scroll_bar_shown; }
    const ScrollBar& VerticalBar() const { return m_scroll_bar; }
    int LineHeight() const;
    // The area where the text is laid out, in element coordinates.
    Rect TextArea() const;
    // Where the caret stands (one pixel wide, one line tall), in element coordinates.
    Rect CaretRect() const;
    bool IsMenuOpen() const { return m_menu && m_menu->IsOpen(); }
    PopupMenu* Menu() const { return m_menu.get(); }

    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPress(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event, Element* pressed) override;
    void OnRightRelease(const PointerEvent& event) override;
    void OnWheel(const PointerEvent& event) override;
    void OnKey(const KeyEvent& event) override;
    void OnText(const TextEvent& event) override;
    void OnFocusChanged(bool focused) override;
    CursorShape Cursor(Point point) const override;

protected:
    void Paint(Canvas& canvas) const override;
    void OnPlaceChanged() override;

private:
    Host* GetHostOrNull() const;
    Rect TextAreaFor(bool with_scroll_bar) const;
    int VisibleLineCount() const;
    int LineTop(std::size_t line) const;
    // How many lines the text area holds at its full height.
    std::size_t FittingLines() const;
    // The text from its start to the end of a line, break included, with the positions of
    // the whole text: all that measuring within the line needs.
    std::u16string_view TextThroughLine(std::size_t line) const;
    // Lays the whole text out again, choosing whether the scroll bar shows.
    void Relayout();
    // Lays out again only the lines that a user's edit touched, unless the edit makes the
    // scroll bar show or hide.
    void UpdateLayout(const TextChange& change);
    // Fits the scroll bar and the view to a new layout.
    void AfterLayout();
    void ScrollTo(std::size_t first_line);
    void EnsureCaretVisible();
    std::size_t PositionAt(Point point) const;
    void MoveCaretVertically(int lines);
    void HandleKey(const KeyEvent& event);
    // Inserts what the user pasted or composed, up to its first NUL; a single-line box
    // keeps only the first line of it. False, with nothing changed, when nothing comes
    // before the NUL.
    bool InsertUserText(std::u16string_view text);
    // Ends a user edit: layout, caret and view updated, then the changed event when the
    // text changed.
    void AfterUserEdit(bool changed);
    void AfterCaretMove();
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    void OpenMenu(Point point);
    void UpdateInputSpot();
    void UpdateBlink();
    void StartBlink();
    // The element's offset in its window's coordinates.
    Point WindowOffset() const;

    EditboxSettings m_settings;
    FontSpec m_font;
    const FontMetrics& m_metrics;
    TextDocument m_document;
    LineLayout m_layout;
    ScrollBar m_scroll_bar;
    std::size_t m_first_line = 0;
    int m_scroll_x = 0;
    bool m_scroll_bar_shown = false;
    bool m_hovered = false;
    bool m_dragging = false;
    bool m_bar_held = false;
    bool m_focus_look_held = false;
    bool m_caret_on = false;
    std::optional<TimerId> m_blink_timer;
    std::unique_ptr<PopupMenu> m_menu;
    // Drawing keeps the images of the lines it drew; they depend on nothing but the text
    // and the sideways scroll.
    mutable LineImageCache m_line_images{kLineImagesKept};
};

}
