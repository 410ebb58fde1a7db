#include "EditboxEx.h"

#include "ElementWindow.h"
#include "text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace blanktext {

namespace {

constexpr int kTextInset = 3;
constexpr int kScrollBarWidth = 10;
constexpr int kBlinkIntervalMs = 400;

struct Look {
    Argb fill;
    Argb outline;
};

Look LookFor(bool focused, bool hovered)
{
    const Argb fill = hovered ? Argb::FromRgb(0xECECEC, 180) : Argb::FromRgb(0xFFFFFF, 180);
    if (focused)
        return {fill, Argb::FromRgb(0x4791FF)};
    return {fill, hovered ? Argb::FromRgb(0xAAAAAB) : Argb::FromRgb(0xB8B8B8)};
}

bool IsInsertableCharacter(char32_t c) { return c >= 30 && c <= 126; }

}

EditboxEx::EditboxEx(const Rect& place, EditboxSettings settings) : Element(place), m_settings(std::move(settings))
{
    Relayout();
}

EditboxEx::~EditboxEx()
{
    if (m_blink_timer && Window())
        Window()->GetHost().StopTimer(*m_blink_timer);
}

FontSpec EditboxEx::InstalledFont() const
{
    FontSpec spec = m_settings.font.Spec();
    if (auto face = ResolveFace(spec.face))
        spec.face = *face;
    return spec;
}

const FontMetrics& EditboxEx::Metrics() const { return MetricsFor(InstalledFont()); }

Rect EditboxEx::TextArea() const
{
    Rect area = Rect{0, 0, Place().width, Place().height}.Inset(kTextInset, kTextInset, kTextInset, kTextInset);
    if (m_scroll_bar_shown)
        area.width -= kScrollBarWidth;
    return area;
}

void EditboxEx::Relayout()
{
    const FontMetrics& metrics = Metrics();
    const std::u16string& text = m_document.Text();
    m_scroll_bar_shown = false;
    m_layout = LineLayout::Build(text, TextArea().width, metrics, m_settings.word_wrap);
    if (m_settings.multi_line && static_cast<long>(m_layout.LineCount()) * metrics.LineHeight() > TextArea().height) {
        m_scroll_bar_shown = true;
        m_layout = LineLayout::Build(text, TextArea().width, metrics, m_settings.word_wrap);
    }
    ScrollTo(m_first_line);
    Invalidate();
}

void EditboxEx::OnPlaceChanged() { Relayout(); }

void EditboxEx::ScrollTo(std::size_t first_line)
{
    const int line_height = Metrics().LineHeight();
    const std::size_t visible = static_cast<std::size_t>(std::max(1, TextArea().height / line_height));
    const std::size_t last_first = m_layout.LineCount() > visible ? m_layout.LineCount() - visible : 0;
    first_line = std::min(first_line, last_first);
    if (first_line != m_first_line) {
        m_first_line = first_line;
        Invalidate();
    }
}

void EditboxEx::SetTextFromProgram(std::u16string text)
{
    m_document.Replace(std::move(text));
    m_first_line = 0;
    Relayout();
    UpdateInputSpot();
}

std::size_t EditboxEx::PositionAt(Point point) const
{
    const Rect area = TextArea();
    const int line_height = Metrics().LineHeight();
    long line = static_cast<long>(m_first_line) + (point.y - area.y) / line_height - (point.y < area.y ? 1 : 0);
    line = std::clamp<long>(line, 0, static_cast<long>(m_layout.LineCount()) - 1);
    const std::u16string& text = m_document.Text();
    const std::size_t start = m_layout.LineStart(static_cast<std::size_t>(line));
    return PositionAtOffset(text, start, m_layout.LineEnd(static_cast<std::size_t>(line), text), point.x - area.x,
                            Metrics());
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
    Invalidate();
}

void EditboxEx::OnPress(const PointerEvent& event)
{
    m_document.SetCaret(PositionAt(event.position));
    m_dragging = true;
    if (Window())
        Window()->CaptureFor(*this);
    SetCaretVisible(true);
    UpdateInputSpot();
    Invalidate();
}

void EditboxEx::OnPointerMove(const PointerEvent& event)
{
    if (!m_dragging)
        return;
    m_document.SetCaret(PositionAt(event.position), true);
    Invalidate();
}

void EditboxEx::OnRelease(const PointerEvent&, Element*) { m_dragging = false; }

void EditboxEx::OnWheel(const PointerEvent& event)
{
    if (event.wheel_delta > 0)
        ScrollTo(m_first_line > 0 ? m_first_line - 1 : 0);
    else if (event.wheel_delta < 0)
        ScrollTo(m_first_line + 1);
}

// --- Keys and text

void EditboxEx::AfterUserEdit(bool changed)
{
    if (!changed)
        return;
    Relayout();
    SetCaretVisible(true);
    UpdateInputSpot();
    Raise(kChangedEvent);
}

void EditboxEx::MoveCaretVertically(int lines)
{
    const std::u16string& text = m_document.Text();
    const std::size_t line = m_layout.LineOf(m_document.Caret());
    const long target = static_cast<long>(line) + lines;
    if (target < 0 || target >= static_cast<long>(m_layout.LineCount()))
        return;
    const double x = OffsetInLine(text, m_layout.LineStart(line), m_document.Caret(), Metrics());
    const auto target_line = static_cast<std::size_t>(target);
    m_document.SetCaret(PositionAtOffset(text, m_layout.LineStart(target_line),
                                         m_layout.LineEnd(target_line, text), x, Metrics()));
}

void EditboxEx::OnKey(const KeyEvent& event)
{
    if (!event.down)
        return;
    const bool ctrl = HasModifier(event.modifiers, Modifier::Ctrl);
    if (ctrl) {
        switch (event.key) {
        case Key::A:
            m_document.SelectAll();
            break;
        case Key::C:
            Copy();
            break;
        case Key::V:
            Paste();
            break;
        case Key::X:
            Cut();
            break;
        case Key::Z:
            AfterUserEdit(m_document.Undo());
            break;
        default:
            return;
        }
        Invalidate();
        return;
    }
    switch (event.key) {
    case Key::Left:
        m_document.SetCaret(m_document.PreviousPosition(m_document.Caret()));
        break;
    case Key::Right:
        m_document.SetCaret(m_document.NextPosition(m_document.Caret()));
        break;
    case Key::Up:
        MoveCaretVertically(-1);
        break;
    case Key::Down:
        MoveCaretVertically(1);
        break;
    case Key::Backspace:
        AfterUserEdit(m_document.DeleteBackward());
        break;
    case Key::Delete:
        AfterUserEdit(m_document.DeleteForward());
        break;
    case Key::Enter:
        if (m_settings.multi_line) {
            m_document.Insert(u"\r\n");
            AfterUserEdit(true);
        }
        break;
    default:
        if (IsInsertableCharacter(event.character) && !HasModifier(event.modifiers, Modifier::Alt)) {
            m_document.Insert(std::u16string(1, static_cast<char16_t>(event.character)));
            AfterUserEdit(true);
        }
        return;
    }
    SetCaretVisible(true);
    Invalidate();
}

void EditboxEx::OnText(const TextEvent& event)
{
    if (event.text.empty())
        return;
    m_document.Insert(event.text);
    AfterUserEdit(true);
}

void EditboxEx::Copy() const
{
    if (m_document.HasSelection() && Window())
        Window()->GetHost().SetClipboardText(Utf16ToUtf8(m_document.SelectedText()));
}

void EditboxEx::Cut()
{
    if (!m_document.HasSelection())
        return;
    Copy();
    AfterUserEdit(m_document.DeleteForward());
}

void EditboxEx::Paste()
{
    if (!Window())
        return;
    auto text = Window()->GetHost().ClipboardText();
    if (!text || text->empty())
        return;
    m_document.Insert(Utf8ToUtf16(*text));
    AfterUserEdit(true);
}

// --- Focus and caret

void EditboxEx::OnFocusChanged(bool focused)
{
    SetCaretVisible(focused);
    if (!Window())
        return;
    Host& host = Window()->GetHost();
    if (focused && !m_blink_timer) {
        m_blink_timer = Window()->StartTimer(kBlinkIntervalMs, [this] {
            m_caret_on = !m_caret_on;
            Invalidate();
        });
    } else if (!focused && m_blink_timer) {
        host.StopTimer(*m_blink_timer);
        m_blink_timer.reset();
    }
    if (focused)
        UpdateInputSpot();
}

void EditboxEx::SetCaretVisible(bool visible)
{
    m_caret_on = visible;
    Invalidate();
}

void EditboxEx::UpdateInputSpot()
{
    if (!Window() || !HasFocus())
        return;
    const std::u16string& text = m_document.Text();
    const std::size_t line = m_layout.LineOf(m_document.Caret());
    const Rect area = TextArea();
    const int line_height = Metrics().LineHeight();
    const int x = area.x + static_cast<int>(std::lround(OffsetInLine(text, m_layout.LineStart(line), m_document.Caret(), Metrics())));
    const int y = area.y + (static_cast<int>(line) - static_cast<int>(m_first_line)) * line_height;
    Window()->Native().SetInputSpot({Place().x + x, Place().y + y, 1, line_height});
}

// --- Drawing

void EditboxEx::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    const Look look = LookFor(HasFocus(), m_hovered);
    canvas.FillRect(whole, look.fill);
    canvas.StrokeRect(whole, look.outline);

    const Rect area = TextArea();
    const FontSpec font = InstalledFont();
    const FontMetrics& metrics = MetricsFor(font);
    const int line_height = metrics.LineHeight();
    const std::u16string& text = m_document.Text();
    ClipScope clip(canvas, area);
    const std::size_t visible_lines = static_cast<std::size_t>(area.height / line_height + 2);
    const std::size_t last = std::min(m_layout.LineCount(), m_first_line + visible_lines);
    for (std::size_t line = m_first_line; line < last; ++line) {
        const std::size_t start = m_layout.LineStart(line);
        const std::size_t end = m_layout.LineEnd(line, text);
        const int top = area.y + static_cast<int>(line - m_first_line) * line_height;
        if (end > start) {
            const std::string utf8 = Utf16ToUtf8(std::u16string_view(text).substr(start, end - start));
            canvas.DrawTextLine(utf8, {area.x, top}, font, m_settings.text_colour.WithAlpha(m_settings.font.TextOpacity()));
        }
        if (m_document.HasSelection()) {
            const std::size_t from = std::max(start, m_document.SelectionStart());
            const std::size_t to = std::min(end, m_document.SelectionEnd());
            if (from < to) {
                const double left = OffsetInLine(text, start, from, metrics);
                const double right = OffsetInLine(text, start, to, metrics);
                canvas.FillRect({area.x + static_cast<int>(std::lround(left)), top,
                                 static_cast<int>(std::lround(right - left)), line_height},
                                Argb::FromRgb(0x0088FF, 60));
            }
        }
    }
    if (HasFocus() && m_caret_on) {
        const std::size_t line = m_layout.LineOf(m_document.Caret());
        if (line >= m_first_line && line < last) {
            const double x = OffsetInLine(text, m_layout.LineStart(line), m_document.Caret(), metrics);
            canvas.FillRect({area.x + static_cast<int>(std::lround(x)),
                             area.y + static_cast<int>(line - m_first_line) * line_height, 1, line_height},
                            Argb::FromRgb(0x000000));
        }
    }
}

}
