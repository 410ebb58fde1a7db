#pragma once

#include "host/headless/HeadlessHost.h"
#include "kit/ElementWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace blanktext::testing {

// A plain window of elements at (100, 100) on a 1920 × 1080 headless screen, shown and
// active, that records the events its elements raise.
class ElementWindowFixture : public ::testing::Test {
protected:
    ElementWindowFixture() : window(host, WindowSpec{{100, 100, 384, 240}, "", false, true, false}) {}

    template<typename T, typename... Args>
    T& Add(Args&&... args)
    {
        auto& element = static_cast<T&>(window.Add(std::make_unique<T>(std::forward<Args>(args)...)));
        element.SetEventSink([this](int event) {
            events.push_back(event);
            return !vetoed_event || *vetoed_event != event;
        });
        return element;
    }

    void Show() { window.Show(); }

    HeadlessHost host;
    ElementWindow window;
    std::vector<int> events;
    // An event that the recorded host answers with a veto.
    std::optional<int> vetoed_event;
};

}
