#pragma once

#include "ElementWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace blanktext {

// One line of a popup menu: a command with its label, or a separator (command 0).
struct MenuEntry {
    int command = 0;
    std::string label; // UTF-8
    bool enabled = true;

    bool IsSeparator() const { return command == 0; }
};

// The kit's popup menu: a list of commands in its own popup window, drawn by the kit. A
// left click on an enabled command closes the menu and reports the command; a press
// outside the menu or a switch to another window closes it with no command.
class PopupMenu {
public:
    static constexpr int kFrame = 2;
    static constexpr int kItemHeight = 22;
    static constexpr int kSeparatorHeight = 7;

    PopupMenu(Host& host, std::vector<MenuEntry> entries);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Shows the menu with its top-left corner at the point (screen coordinates), moved to
    // the other side of the point where it would pass the screen's right or bottom edge.
    void Open(Point screen_point);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }

    const std::vector<MenuEntry>& Entries() const { return m_entries; }
    // The size of the menu, and the rectangle of entry `index` within it.
    Size MenuSize() const { return m_size; }
    Rect EntryRect(std::size_t index) const;
    ElementWindow* Window() const { return m_window.get(); }

    // The user picked an enabled command; the menu has closed already.
    std::function<void(int command)> on_command;
    // The menu closed, with or without a command (called before on_command).
    std::function<void()> on_closed;

private:
    class Panel;
    static Size Measure(const std::vector<MenuEntry>& entries);
    void Pick(int command);

    Host& m_host;
    std::vector<MenuEntry> m_entries;
    Size m_size;
    std::unique_ptr<ElementWindow> m_window;
    // A closed window is kept until the next opening or the end, because the menu closes
    // from inside its own window's input handling.
    std::unique_ptr<ElementWindow> m_closed_window;
};

}
