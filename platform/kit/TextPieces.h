#pragma once

#include <cstddef>
#include <string_view>

namespace blanktext {

// An edit box's text read where it lies, in two pieces (the parts before and after the
// document's free room), so that reading it never moves any of it.
struct TextPieces {
    TextPieces(std::u16string_view whole) : front(whole) {}
    TextPieces(std::u16string_view front_piece, std::u16string_view back_piece)
        : front(front_piece), back(back_piece)
    {
    }

    std::size_t size() const { return front.size() + back.size(); }
    char16_t operator[](std::size_t index) const
    {
        return index < front.size() ? front[index] : back[index - front.size()];
    }

    std::u16string_view front;
    std::u16string_view back;
};

// What one edit did to a text: at `position`, `removed` code units gave way to `inserted`
// new ones. Replacing the whole text is the edit at 0 that removes all of it.
struct TextChange {
    std::size_t position = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};

}
