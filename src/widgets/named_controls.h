#pragma once

#include <QString>

#include <array>
#include <cstddef>

// The windows' controls carry the names of the original designer: kind and running number
// ("Edit13"). Each window keeps one table of those numbers per row; these helpers turn a
// number into the control's name and into the member that holds it.

inline QString controlName(const char* kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}

// Stores a new control in the member with that number and gives it the member's name. The
// members are listed in the order of their numbers, from 1, so that one number picks both
// the member and the name and the two cannot disagree.
template <class Window, class Control, std::size_t N>
Control* placeControl(Window& window, const std::array<Control * Window::*, N>& members,
                      const char* kind, int number, Control* control)
{
    window.*(members.at(std::size_t(number - 1))) = control;
    control->setObjectName(controlName(kind, number));
    return control;
}
