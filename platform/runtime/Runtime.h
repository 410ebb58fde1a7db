#pragma once

// The operations through which the program calls the application run time and the UI kit.
// Windows and controls are named by id, properties by index; texts are GBK byte strings
// that the run time hands out and the caller releases.

#include "runtime/Text.h"

#include <cstdint>

namespace blanktext {

using WindowId = std::uint32_t;
using ControlId = std::uint32_t;
using Routine = void (*)();

// --- Start, loop and end

void InitialiseRuntime();
void RegisterExitRoutine(Routine routine);
void OpenStartWindow(WindowId window);
void RunEventLoop();
[[noreturn]] void TerminateProgram(int exit_code);

// --- Control properties by index

// A property's value: a whole number, or a text (absent when null). A text that the run
// time gives belongs to the caller, who releases it with ReleaseBlock.
struct PropertyValue {
    enum class Kind { Number, Text } kind = Kind::Number;
    std::int32_t number = 0;
    char* text = nullptr;

    static PropertyValue Number(std::int32_t value) { return {Kind::Number, value, nullptr}; }
    static PropertyValue Text(const char* value) { return {Kind::Text, 0, const_cast<char*>(value)}; }
};

PropertyValue GetControlProperty(WindowId window, ControlId control, int property_index, int element_index);
void SetControlProperty(WindowId window, ControlId control, int property_index, int element_index,
                        const PropertyValue& value, int flags);

// --- Kit commands

// Appends an item to a drop-down list and gives its number, counted from 1. A position
// below 1 means the end.
int AppendListItem(WindowId window, ControlId control, const char* title, int icon = 0, int value = 0,
                   int position = 0);

// --- Clipboard

// Replaces the clipboard's content with the text as plain text; 1 on success, else 0.
int PutClipboardText(const char* text);

}
