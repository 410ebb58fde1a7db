#pragma once

namespace blanktext {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle in whole pixels; right() and bottom() are exclusive.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }

    // Half-open containment: the usual pixel test.
    bool Contains(Point p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }

    // Strict containment: a point on the left column or top row does not belong to the
    // rectangle. This is the hit rule of the window's controls.
    bool ContainsStrictly(Point p) const { return p.x > x && p.x < Right() && p.y > y && p.y < Bottom(); }

    Rect Intersected(const Rect& other) const;
    Rect Translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    Rect Inset(int left, int top, int right, int bottom) const
    {
        return {x + left, y + top, width - left - right, height - top - bottom};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::Intersected(const Rect& other) const
{
    int left = x > other.x ? x : other.x;
    int top = y > other.y ? y : other.y;
    int right = Right() < other.Right() ? Right() : other.Right();
    int bottom = Bottom() < other.Bottom() ? Bottom() : other.Bottom();
    if (right <= left || bottom <= top)
        return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

}
