/*
 * Stores an output's new state before announcing it, so listeners read the new value.
 */
#include "output_states.h"

void OutputStates::set(int output, bool on)
{
    bool& state = m_on.at(std::size_t(output - 1));
    if (state == on)
        return;
    state = on;
    emit changed(output, on);
}
