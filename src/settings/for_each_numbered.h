#pragma once

#include <array>
#include <cstddef>

// Calls visit(key, control) for every control of a window's member table, the members listed
// in the order of the numbers in their names from 1 on, with the key keyOf gives for the
// number: how a window with numbered controls walks the ones it remembers.
template <class Window, class Control, std::size_t N, class Key, class Visit>
void forEachNumbered(const Window& window, const std::array<Control * Window::*, N>& members,
                     Key (*keyOf)(int), Visit& visit)
{
    for (std::size_t i = 0; i < N; ++i)
        visit(keyOf(int(i) + 1), *(window.*members[i]));
}
