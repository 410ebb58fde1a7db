/*
 * A skinned text box, single-line or multi-line with optional word wrap, that keeps its text,
 * caret, selection and undo in a document and its line breaks in a line layout. Edits from keys,
 * text input, the clipboard and the context menu all end in AfterUserEdit, which updates the
 * layout, brings the caret into view and raises the changed event. Program writes go through
 * SetTextFromProgram and raise nothing. Layout decides whether a vertical scroll bar is needed and
 * narrows the text area for it. Painting draws each visible line from an image looked up by its
 * text and offset, then the selection and the blinking caret over it.
 */
#include "EditboxEx.h"

#include "ElementWindow.h"
#include "LineSlice.h"
#include "SkinFont.h"
#include "OutOfMemory.h"
#include "SkinText.h"
#include "text/Gbk.h"
#include "text/Unicode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <new>

namespace blanktext {

namespace {

struct Look {
    Argb fill;
    Argb outline;
};

Look LookFor(bool focused, bool hovered)
{
    // Both fills are a little translucent, and a focused box is outlined in blue whether or not it
    // is hovered.
    const Argb fill = hovered ? Argb::FromRgb(0xECECEC, 180) : Argb::FromRgb(0xFFFFFF, 180);
    if (focused)
        return {fill, Argb::FromRgb(0x4791FF)};
    return {fill, hovered ? Argb::FromRgb(0xAAAAAB) : Argb::FromRgb(0xB8B8B8)};
}

constexpr Argb kSelectionColour = Argb::FromRgb(0x0088FF, 60);
constexpr Argb kCaretColour = Argb::FromRgb(0x000000);

bool IsInsertableCharacter(char32_t c) { return c >= 30 && c <= 126; }

// What a line's image holds follows from the slice's text and where it starts: tab stops
// stand at offsets from the line's start.
std::string ImageKey(std::u16string_view text, const LineSlice& slice)
{
    std::array<char, 32> left{};
    const auto written = std::to_chars(left.data(), left.data() + left.size(), slice.left).ptr;
    // The key reads as the slice's left offset, a bar, then the slice's text in UTF-8, so the same
    // text at another offset gets its own image.
    std::string key(left.data(), written);
    key += '|';
    key += Utf16ToUtf8(text.substr(slice.start, slice.end - slice.start));
    return key;
}

std::vector<MenuEntry> MenuEntries(const EditboxEx& box)
{
    // Each entry is enabled by the same test that guards its command.
    return {
        {EditboxEx::kCut, "剪切 (X)       ", box.IsCommandEnabled(EditboxEx::kCut)},
        {EditboxEx::kCopy, "复制 (C)       ", box.IsCommandEnabled(EditboxEx::kCopy)},
        {EditboxEx::kPaste, "粘贴 (V)       ", box.IsCommandEnabled(EditboxEx::kPaste)},
        {EditboxEx::kUndo, "撤销 (Z)       ", box.IsCommandEnabled(EditboxEx::kUndo)},
        {0, "", true},
        {EditboxEx::kSelectAll, "全部选择       ", box.IsCommandEnabled(EditboxEx::kSelectAll)},
    };
}

}

EditboxEx::EditboxEx(const Rect& place, EditboxSettings settings)
    : Element(place), m_settings(std::move(settings)), m_font(m_settings.font.InstalledSpec()),
      m_metrics(MetricsFor(m_font))
{
    // The bar reports a new top line, and the view and the input spot follow it.
    m_scroll_bar.on_scroll = [this](int position) {
        m_first_line = static_cast<std::size_t>(position);
        UpdateInputSpot();
        Invalidate();
    };
    m_scroll_bar.on_look_changed = [this] { Invalidate(); };
    // The layout exists before the first paint or input.
    Relayout();
}

EditboxEx::~EditboxEx()
{
    // Without a window, the host that runs the timer cannot be reached.
    if (m_blink_timer && Window())
        Window()->GetHost().StopTimer(*m_blink_timer);
}

Host* EditboxEx::GetHostOrNull() const { return Window() ? &Window()->GetHost() : nullptr; }

int EditboxEx::LineHeight() const { return m_metrics.LineHeight(); }

Point EditboxEx::WindowOffset() const
{
    const Element& root = Root();
    // A root box's own place is already in window coordinates; otherwise the root's place is added
    // to this box's place.
    if (&root == this)
        return {Place().x, Place().y};
    return {root.Place().x + Place().x, root.Place().y + Place().y};
}

// --- Layout

Rect EditboxEx::TextAreaFor(bool with_scroll_bar) const
{
    // The text stays kTextInset from every edge and further from the right by the extra inset; the
    // bar's width comes off the right when the bar shows.
    Rect area = Rect{0, 0, Place().width, Place().height}.Inset(kTextInset, kTextInset,
                                                                  kTextInset + m_settings.extra_right_inset, kTextInset);
    if (with_scroll_bar)
        area.width -= ScrollBar::kWidth;
    return area;
}

Rect EditboxEx::TextArea() const { return TextAreaFor(m_scroll_bar_shown); }

// At least one line counts as visible, even when the area is shorter than a line.
int EditboxEx::VisibleLineCount() const { return std::max(1, TextArea().height / LineHeight()); }

int EditboxEx::LineTop(std::size_t line) const
{
    const Rect area = TextArea();
    const int line_height = LineHeight();
    if (!m_settings.multi_line)
        return area.y + (area.height - line_height) / 2;
    return area.y + (static_cast<int>(line) - static_cast<int>(m_first_line)) * line_height;
}

std::size_t EditboxEx::FittingLines() const
{
    // These are the whole lines that fit the height without the bar; a negative height counts as
    // none.
    return static_cast<std::size_t>(std::max(0, TextAreaFor(false).height) / LineHeight());
}

std::u16string_view EditboxEx::TextThroughLine(std::size_t line) const
{
    // Layout calls take offsets from the document's start, so the view runs from the start through
    // this line's end, which is the next line's start or the document's end.
    const std::size_t end = line + 1 < m_layout.LineCount() ? m_layout.LineStart(line + 1) : m_document.Size();
    return m_document.View(0, end);
}

void EditboxEx::Relayout()
{
    const FontMetrics& metrics = m_metrics;
    const TextPieces text = m_document.Pieces();
    if (!m_settings.multi_line) {
        m_scroll_bar_shown = false;
        m_layout.Rebuild(text, 0, metrics, false);
    } else {
        const bool wrap = m_settings.word_wrap;
        // The full width is tried only as far as the text fits the height, so that a tall
        // text is laid out once, at the narrower width beside the bar.
        m_scroll_bar_shown = !m_layout.Rebuild(text, TextAreaFor(false).width, metrics, wrap, FittingLines());
        if (m_scroll_bar_shown)
            m_layout.Rebuild(text, TextAreaFor(true).width, metrics, wrap);
    }
    // The bar's lane sits at the right, inside the one-pixel outline.
    m_scroll_bar.SetLane({Place().width - 1 - ScrollBar::kWidth, 1, ScrollBar::kWidth, Place().height - 2});
    AfterLayout();
}

void EditboxEx::UpdateLayout(const TextChange& change)
{
    const TextPieces text = m_document.Pieces();
    if (!m_settings.multi_line) {
        m_layout.Update(text, change, 0, m_metrics, false);
        return AfterLayout();
    }
    const bool wrap = m_settings.word_wrap;
    m_layout.Update(text, change, TextArea().width, m_metrics, wrap);
    // Beside the bar the layout is narrower than the full width, where the text may fit
    // again; only its first lines need trying to know.
    const bool needs_bar = m_scroll_bar_shown && wrap
                               ? !LineLayout::Fits(text, TextAreaFor(false).width, m_metrics, wrap, FittingLines())
                               : m_layout.LineCount() > FittingLines();
    // Without wrap, or without the bar, the line count alone decides. A change of bar changes the
    // width, so the whole text is laid out again.
    if (needs_bar != m_scroll_bar_shown)
        return Relayout();
    AfterLayout();
}

void EditboxEx::AfterLayout()
{
    m_scroll_bar.SetRange(static_cast<int>(m_layout.LineCount()), VisibleLineCount());
    // Clamping the top line again keeps the view inside a layout that may have shrunk.
    ScrollTo(m_first_line);
    Invalidate();
}

void EditboxEx::OnPlaceChanged() { Relayout(); }

void EditboxEx::ScrollTo(std::size_t first_line)
{
    const std::size_t visible = static_cast<std::size_t>(VisibleLineCount());
    const std::size_t last_first = m_layout.LineCount() > visible ? m_layout.LineCount() - visible : 0;
    // Example: 10 lines with 4 visible allow a top line of at most 6, so a request for 8 becomes
    // 6.
    first_line = std::min(first_line, last_first);
    // The bar gets the position even when the line is unchanged, so it matches a clamped value.
    m_scroll_bar.SetPosition(static_cast<int>(first_line));
    if (first_line == m_first_line)
        return;
    m_first_line = first_line;
    UpdateInputSpot();
    Invalidate();
}

void EditboxEx::EnsureCaretVisible()
{
    const std::size_t line = m_layout.LineOf(m_document.Caret());
    if (!m_settings.multi_line) {
        const std::u16string_view text = TextThroughLine(line);
        const int width = TextArea().width;
        const int caret_x =
            static_cast<int>(std::lround(OffsetInLine(text, m_layout.LineStart(line), m_document.Caret(), m_metrics)));
        // The horizontal scroll moves just enough: in an area 100 wide at scroll 0, a caret at 150
        // sets the scroll to 51, which puts the caret in the last column.
        if (caret_x < m_scroll_x)
            m_scroll_x = caret_x;
        else if (caret_x >= m_scroll_x + width)
            m_scroll_x = caret_x - width + 1;
        return;
    }
    const std::size_t visible = static_cast<std::size_t>(VisibleLineCount());
    // Vertically, the view moves just far enough to bring the caret's line to the top or bottom
    // row.
    if (line < m_first_line)
        ScrollTo(line);
    else if (line >= m_first_line + visible)
        ScrollTo(line + 1 - visible);
}

void EditboxEx::SetTextFromProgram(std::u16string text)
{
    // A failed allocation is handed to GuardMemory with the host; no changed event is raised.
    GuardMemory(GetHostOrNull(), [&] {
        m_document.Replace(std::move(text));
        m_first_line = 0;
        m_scroll_x = 0;
        Relayout();
        UpdateInputSpot();
    });
}

void EditboxEx::SetTextFromGbk(std::string_view gbk)
{
    // The GBK text ends at its first NUL, if it has one.
    std::u16string text = GuardMemory(GetHostOrNull(), [&] { return GbkToUtf16(gbk.substr(0, gbk.find('\0'))); });
    SetTextFromProgram(std::move(text));
}

char* EditboxEx::TextAsGbk(char* (*allocate)(std::size_t size)) const
{
    const std::u16string_view text = m_document.Text();
    const std::size_t size = GbkSize(text);
    // An empty text gives no block at all. Otherwise the caller's allocator is asked for one byte
    // beyond the GBK size, which holds the closing zero.
    if (size == 0)
        return nullptr;
    char* block = allocate(size + 1);
    WriteGbk(text, block);
    block[size] = 0;
    return block;
}

std::size_t EditboxEx::PositionAt(Point point) const
{
    const Rect area = TextArea();
    const int line_height = LineHeight();
    long line = 0;
    if (m_settings.multi_line) {
        line = static_cast<long>(m_first_line) +
               static_cast<long>(std::floor(static_cast<double>(point.y - area.y) / line_height));
        line = std::clamp<long>(line, 0, static_cast<long>(m_layout.LineCount()) - 1);
    }
    const auto index = static_cast<std::size_t>(line);
    const std::u16string_view text = TextThroughLine(index);
    // The horizontal scroll is added to turn the point's x into an offset in the line.
    return PositionAtOffset(text, m_layout.LineStart(index), m_layout.LineEnd(index, text),
                            point.x - area.x + m_scroll_x, m_metrics);
}

Rect EditboxEx::CaretRect() const
{
    const std::size_t line = m_layout.LineOf(m_document.Caret());
    const std::u16string_view text = TextThroughLine(line);
    const double x = OffsetInLine(text, m_layout.LineStart(line), m_document.Caret(), m_metrics);
    // The caret is one pixel wide and a whole line high, in box coordinates.
    return {TextArea().x + static_cast<int>(std::lround(x)) - m_scroll_x, LineTop(line), 1, LineHeight()};
}

// --- Focus, caret and menu state

bool EditboxEx::IsCaretShown() const { return HasFocus() || IsMenuOpen(); }

// The focus look also lasts while it is held from outside, as the combo box does while its list is
// open.
bool EditboxEx::ShowsFocusLook() const { return IsCaretShown() || m_focus_look_held; }

void EditboxEx::HoldFocusLook(bool hold)
{
    if (hold == m_focus_look_held)
        return;
    m_focus_look_held = hold;
    Invalidate();
}

void EditboxEx::UpdateBlink()
{
    // The look may change with focus or the menu even when the timer does not.
    Invalidate();
    if (!Window())
        return;
    const bool run = IsCaretShown();
    // The timer runs only while the caret is shown, and stopping it leaves the caret in its off
    // phase.
    if (run && !m_blink_timer) {
        StartBlink();
    } else if (!run && m_blink_timer) {
        Window()->GetHost().StopTimer(*m_blink_timer);
        m_blink_timer.reset();
        m_caret_on = false;
    }
}

void EditboxEx::StartBlink()
{
    m_caret_on = true;
    // The caret starts visible, and each tick flips it.
    m_blink_timer = Window()->StartTimer(kBlinkIntervalMs, [this] {
        m_caret_on = !m_caret_on;
        Invalidate();
    });
}

void EditboxEx::OnFocusChanged(bool focused)
{
    UpdateBlink();
    // The input spot is set when focus is gained and left alone when it is lost.
    if (focused)
        UpdateInputSpot();
}

void EditboxEx::UpdateInputSpot()
{
    // Only the focused box sets the window's input spot.
    if (!Window() || !HasFocus())
        return;
    const Point offset = WindowOffset();
    // The native window gets the caret's rectangle in window coordinates.
    Window()->Native().SetInputSpot(CaretRect().Translated(offset.x, offset.y));
}

void EditboxEx::AfterCaretMove()
{
    EnsureCaretVisible();
    // The caret shows at once where it went and stays a whole phase before it blinks off.
    if (m_blink_timer) {
        Window()->GetHost().StopTimer(*m_blink_timer);
        StartBlink();
    }
    UpdateInputSpot();
    Invalidate();
}

// --- Pointer

void EditboxEx::OnPointerEnter()
{
    m_hovered = true;
    Invalidate();
}

void EditboxEx::OnPointerLeave()
{
    m_hovered = false;
    m_scroll_bar.OnPointerLeave();
    Invalidate();
}

void EditboxEx::OnPress(const PointerEvent& event)
{
    // A press that the bar takes goes to the bar alone; any other press places the caret and
    // starts a drag selection.
    if (m_scroll_bar_shown && m_scroll_bar.OnPress(event.position)) {
        m_bar_held = true;
    } else {
        m_document.SetCaret(PositionAt(event.position));
        m_dragging = true;
        AfterCaretMove();
    }
    // Capture keeps the moves and the release coming while the pointer is outside the box.
    if (Window())
        Window()->CaptureFor(*this);
}

void EditboxEx::OnPointerMove(const PointerEvent& event)
{
    if (m_bar_held) {
        m_scroll_bar.OnPointerMove(event.position);
        return;
    }
    if (!m_dragging) {
        // Without a press, the bar still sees the moves, for its own looks.
        if (m_scroll_bar_shown)
            m_scroll_bar.OnPointerMove(event.position);
        return;
    }
    // Dragging moves the caret and keeps the selection's anchor.
    m_document.SetCaret(PositionAt(event.position), true);
    AfterCaretMove();
}

void EditboxEx::OnRelease(const PointerEvent& event, Element*)
{
    if (m_bar_held)
        m_scroll_bar.OnRelease(event.position);
    // Both holds end on any release.
    m_bar_held = false;
    m_dragging = false;
}

void EditboxEx::OnRightRelease(const PointerEvent& event) { OpenMenu(event.position); }

void EditboxEx::OnWheel(const PointerEvent& event)
{
    // Each wheel event moves one line, whatever the size of its delta; scrolling up at the top
    // stays at 0.
    if (event.wheel_delta > 0)
        ScrollTo(m_first_line > 0 ? m_first_line - 1 : 0);
    else if (event.wheel_delta < 0)
        ScrollTo(m_first_line + 1);
}

CursorShape EditboxEx::Cursor(Point point) const
{
    // The arrow cursor shows over the bar's lane and the I-beam everywhere else.
    return m_scroll_bar_shown && m_scroll_bar.Lane().Contains(point) ? CursorShape::Arrow : CursorShape::IBeam;
}

// --- Keys and text

void EditboxEx::OnKey(const KeyEvent& event)
{
    // An allocation failure while handling a key is handed to GuardMemory with the host.
    GuardMemory(GetHostOrNull(), [&] { HandleKey(event); });
}

void EditboxEx::HandleKey(const KeyEvent& event)
{
    // Key releases do nothing.
    if (!event.down)
        return;
    const bool ctrl = HasModifier(event.modifiers, Modifier::Ctrl);
    if (ctrl) {
        // Ctrl with any other key falls through, so Ctrl with an arrow still moves the caret.
        switch (event.key) {
        case Key::A:
            return RunCommand(kSelectAll);
        case Key::C:
            return RunCommand(kCopy);
        case Key::V:
            return RunCommand(kPaste);
        case Key::X:
            return RunCommand(kCut);
        case Key::Z:
            return RunCommand(kUndo);
        default:
            break;
        }
    }
    // Shift changes nothing here: the arrows move the caret and never select.
    switch (event.key) {
    case Key::Left:
        m_document.SetCaret(m_document.PreviousPosition(m_document.Caret()));
        return AfterCaretMove();
    case Key::Right:
        m_document.SetCaret(m_document.NextPosition(m_document.Caret()));
        return AfterCaretMove();
    case Key::Up:
        return MoveCaretVertically(-1);
    case Key::Down:
        return MoveCaretVertically(1);
    case Key::Delete:
        // Delete reports whether anything was removed, and only a change reaches the layout.
        return AfterUserEdit(m_document.DeleteForward());
    // Backspace and Enter act as the characters that they type; with Ctrl they type
    // control codes, which the box drops.
    case Key::Backspace:
        if (!ctrl)
            AfterUserEdit(m_document.DeleteBackward());
        return;
    case Key::Enter:
        // A single-line box ignores Enter.
        if (!ctrl && m_settings.multi_line) {
            // A new line is always inserted as CR LF.
            m_document.Insert(u"\r\n");
            AfterUserEdit(true);
        }
        return;
    default:
        break;
    }
    // A typed character is inserted only without Ctrl or Alt, and only for codes 30 through 126.
    if (!ctrl && !HasModifier(event.modifiers, Modifier::Alt) && IsInsertableCharacter(event.character)) {
        m_document.Insert(std::u16string(1, static_cast<char16_t>(event.character)));
        AfterUserEdit(true);
    }
}

void EditboxEx::OnText(const TextEvent& event)
{
    GuardMemory(GetHostOrNull(), [&] { AfterUserEdit(InsertUserText(event.text)); });
}

bool EditboxEx::InsertUserText(std::u16string_view text)
{
    // Clipboard and input-method texts end at their first NUL, as the system's texts do;
    // what lies beyond it was never part of the text.
    text = text.substr(0, text.find(u'\0'));
    if (text.empty())
        return false;
    // A single-line box keeps only the first line: "ab\r\ncd" inserts "ab".
    if (!m_settings.multi_line)
        text = text.substr(0, text.find_first_of(u"\r\n"));
    m_document.Insert(text);
    return true;
}

void EditboxEx::MoveCaretVertically(int lines)
{
    const std::size_t line = m_layout.LineOf(m_document.Caret());
    const long target = static_cast<long>(line) + lines;
    // Up on the first line or down on the last does nothing.
    if (target < 0 || target >= static_cast<long>(m_layout.LineCount()))
        return;
    const auto target_line = static_cast<std::size_t>(target);
    // The text must reach the later of the two lines so that both lie in it.
    const std::u16string_view text = TextThroughLine(std::max(line, target_line));
    // The caret keeps its horizontal offset and lands at that x in the target line.
    const double x = OffsetInLine(text, m_layout.LineStart(line), m_document.Caret(), m_metrics);
    m_document.SetCaret(
        PositionAtOffset(text, m_layout.LineStart(target_line), m_layout.LineEnd(target_line, text), x, m_metrics));
    AfterCaretMove();
}

void EditboxEx::AfterUserEdit(bool changed)
{
    if (!changed)
        return;
    // The layout is updated first, because bringing the caret into view reads the new lines.
    UpdateLayout(m_document.LastChange());
    AfterCaretMove();
    // The event comes last, once the layout, the view and the caret agree.
    Raise(kChangedEvent);
}

// --- Commands

bool EditboxEx::IsCommandEnabled(int command) const
{
    switch (command) {
    case kCut:
    case kCopy:
        return m_document.HasSelection();
    case kPaste: {
        Host* host = GetHostOrNull();
        return host && host->ClipboardHasText();
    }
    case kUndo:
        return m_document.CanUndo();
    case kSelectAll:
        return !m_document.IsEmpty();
    default:
        // Unknown commands are never enabled.
        return false;
    }
}

void EditboxEx::RunCommand(int command)
{
    switch (command) {
    case kCut:
        return Cut();
    case kCopy:
        return Copy();
    case kPaste:
        return Paste();
    case kUndo:
        return Undo();
    case kSelectAll:
        // Selecting all only repaints; the caret and the view stay.
        m_document.SelectAll();
        Invalidate();
        return;
    default:
        return;
    }
}

void EditboxEx::Copy()
{
    Host* host = GetHostOrNull();
    // The clipboard gets UTF-8, and nothing is copied without a selection or a host.
    if (m_document.HasSelection() && host)
        host->SetClipboardText(Utf16ToUtf8(m_document.SelectedText()));
}

void EditboxEx::Cut()
{
    if (!m_document.HasSelection())
        return;
    // The selection is copied before it is deleted.
    Copy();
    AfterUserEdit(m_document.DeleteForward());
}

void EditboxEx::Paste()
{
    Host* host = GetHostOrNull();
    if (!host)
        return;
    // The user's text is worth more than the clipboard's: when memory runs out before the
    // pasted text is ready, nothing is inserted and the box stays as it was.
    std::u16string text;
    try {
        const auto utf8 = host->ClipboardText();
        // No text on the clipboard inserts nothing.
        if (!utf8)
            return;
        text = Utf8ToUtf16(*utf8);
    } catch (const std::bad_alloc&) {
        return;
    }
    AfterUserEdit(InsertUserText(text));
}

void EditboxEx::Undo() { AfterUserEdit(m_document.Undo()); }

void EditboxEx::OpenMenu(Point point)
{
    if (!Window())
        return;
    ElementWindow& window = *Window();
    window.SetKeyboardTarget(&Root());
    // The entries are enabled for the box's state at the moment the menu opens.
    m_menu = std::make_unique<PopupMenu>(window.GetHost(), MenuEntries(*this));
    // The menu reports from its own window's input handling, so the box's window shows
    // the outcome at once instead of waiting for its own next input.
    m_menu->on_closed = [this] {
        UpdateBlink();
        if (Window())
            Window()->FlushFrame();
    };
    m_menu->on_command = [this](int command) {
        GuardMemory(GetHostOrNull(), [&] { RunCommand(command); });
        if (Window())
            Window()->FlushFrame();
    };
    const Rect native = window.Native().Place();
    const Point offset = WindowOffset();
    // The menu opens in screen coordinates: the native window's place, plus the box's offset in
    // it, plus the point.
    m_menu->Open({native.x + offset.x + point.x, native.y + offset.y + point.y});
    // With the menu open, the caret keeps blinking although the menu has the input.
    UpdateBlink();
}

// --- Drawing

void EditboxEx::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    const Look look = LookFor(ShowsFocusLook(), m_hovered);
    canvas.FillRect(whole, look.fill);
    canvas.StrokeRect(whole, look.outline);
    if (m_scroll_bar_shown)
        m_scroll_bar.Paint(canvas);

    const Rect area = TextArea();
    const FontMetrics& metrics = m_metrics;
    const int line_height = metrics.LineHeight();
    ClipScope clip(canvas, area);
    const std::size_t first = m_settings.multi_line ? m_first_line : 0;
    const std::size_t last =
        std::min(m_layout.LineCount(), first + static_cast<std::size_t>(area.height / line_height + 2));
    const std::u16string_view text = TextThroughLine(last - 1);
    // The plain path fades the colour by the font's text opacity; the glow and shadow path passes
    // the colour as set.
    const Argb text_colour = m_settings.text_colour.WithAlpha(m_settings.font.TextOpacity());
    const bool effect = m_settings.font.IsGlow() || m_settings.font.IsShadow();

    // Only what reaches into the view is drawn, with a line height's room on either side
    // for glyphs that overhang their advances: a line may be far wider than any picture.
    const double view_left = m_scroll_x - line_height;
    const double view_right = m_scroll_x + area.width + line_height;
    for (std::size_t line = first; line < last; ++line) {
        const std::size_t start = m_layout.LineStart(line);
        const LineSlice slice = SliceOfLine(text, start, m_layout.LineEnd(line, text), view_left, view_right, metrics);
        // A line with nothing in the view is skipped.
        if (slice.runs.empty())
            continue;
        const int origin = static_cast<int>(std::floor(slice.left));
        // The image spans the slice from its rounded-down left to its rounded-up right, plus one
        // line height for overhang.
        const Size size{static_cast<int>(std::ceil(slice.right)) - origin + line_height, line_height};
        // The image is looked up by its key, and the callback draws the slice's runs into it.
        const Bitmap& image = m_line_images.ImageFor(ImageKey(text, slice), size, [&](Bitmap& target) {
            auto line_canvas = OpenCanvas(target);
            for (const TextRun& run : slice.runs) {
                const std::string utf8 = Utf16ToUtf8(text.substr(run.start, run.end - run.start));
                // Run positions are measured from the image's left edge.
                const int x = static_cast<int>(std::lround(run.x)) - origin;
                if (effect)
                    DrawSkinText(*line_canvas, utf8, {x, 0, size.width - x, size.height}, m_settings.font,
                                 m_settings.text_colour, {HorizontalAlign::Left, VerticalAlign::Top, false});
                else
                    line_canvas->DrawTextLine(utf8, {x, 0}, m_font, text_colour);
            }
        });
        // The image lands at its origin, shifted by the horizontal scroll.
        canvas.DrawBitmap(image, {0, 0, size.width, size.height},
                          {area.x - m_scroll_x + origin, LineTop(line), size.width, size.height}, Filter::Nearest);
    }

    if (m_document.HasSelection()) {
        for (std::size_t line = first; line < last; ++line) {
            const std::size_t start = m_layout.LineStart(line);
            // The line's break is left out of its end, so CR and LF cells are never filled.
            const std::size_t from = std::max(start, m_document.SelectionStart());
            const std::size_t to = std::min(m_layout.LineEnd(line, text), m_document.SelectionEnd());
            if (from >= to)
                continue;
            const int left = static_cast<int>(std::lround(OffsetInLine(text, start, from, metrics)));
            const int right = static_cast<int>(std::lround(OffsetInLine(text, start, to, metrics)));
            // Cut to the text area: the offsets of a very long line lie beyond what the
            // drawing library's coordinates can hold.
            const Rect cells{area.x - m_scroll_x + left, LineTop(line), right - left, line_height};
            canvas.FillRect(cells.Intersected(area), kSelectionColour);
        }
    }

    if (IsCaretShown() && m_caret_on) {
        const std::size_t line = m_layout.LineOf(m_document.Caret());
        // The caret is drawn only when its line is among the lines drawn and the blink is in its
        // on phase, and it is cut to the text area.
        if (line >= first && line < last)
            canvas.FillRect(CaretRect().Intersected(area), kCaretColour);
    }
}

}
