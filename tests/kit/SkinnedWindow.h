#pragma once

#include "canvas/ArgbPrinting.h"
#include "host/headless/HeadlessHost.h"
#include "kit/ElementWindow.h"
#include "kit/WindowEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace blanktext::testing {

constexpr Argb kWindowBackground = Argb::FromRgb(0xEEEEEE);

// A colour blended source-over onto an opaque one, each channel rounded to the nearest value.
inline Argb Over(Argb top, Argb bottom)
{
    auto channel = [&](std::uint8_t source, std::uint8_t target) {
        return static_cast<std::uint8_t>((source * top.a + target * (255 - top.a) + 127) / 255);
    };
    return {255, channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b)};
}

// The window skin as the program's design stores it: square corners, two rings, no caption
// features, moved by the caption strip.
inline WindowSkinSettings DesignSkinSettings()
{
    WindowSkinSettings settings;
    settings.border_type = 1;
    settings.show_icon = false;
    settings.show_title = false;
    settings.show_caption_buttons = false;
    settings.resize_by_edges = false;
    settings.controls_cover_caption = true;
    return settings;
}

// A top-level 384 × 240 window.
inline WindowSpec TestWindowSpec()
{
    WindowSpec spec;
    spec.place = {100, 100, 384, 240};
    return spec;
}

// A 384 × 240 skinned window on a headless host, with the skin as its bottom element.
class SkinnedWindow : public ::testing::Test {
protected:
    explicit SkinnedWindow(WindowSkinSettings settings = DesignSkinSettings())
        : window(host, TestWindowSpec())
    {
        auto created = std::make_unique<WindowEx>(std::move(settings));
        skin = created.get();
        window.Add(std::move(created));
        window.AttachSkin(*skin, *skin);
    }

    template<typename T, typename... Args>
    T& Add(Args&&... args)
    {
        return static_cast<T&>(window.Add(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    HeadlessWindow& Native() { return *host.MainWindow(); }
    // The frame that the window shows now.
    const Bitmap& Frame()
    {
        if (!Native().IsVisible())
            window.Show();
        window.FlushFrame();
        return Native().Frame();
    }
    Argb PixelAt(int x, int y) { return Frame().At(x, y); }

    HeadlessHost host;
    ElementWindow window;
    WindowEx* skin = nullptr;
};

}
