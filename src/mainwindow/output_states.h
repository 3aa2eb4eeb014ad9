#pragma once

#include "pack_outputs.h"

#include <QObject>
#include <array>

// The eight output states, owned in one place without widgets: output n (1 to 8) is bit n-1
// of the output byte. The main window switches them (through its LED buttons' clicks and
// "Alle an"/"Alle aus") and shows them; the refresh cycle packs them; anything that wants to
// follow the outputs, whatever switched them, listens to changed().
class OutputStates : public QObject {
    Q_OBJECT
public:
    static constexpr int count = 8;

    bool isOn(int output) const { return m_on.at(std::size_t(output - 1)); }
    // The output byte: bit n-1 is 1 exactly when output n is on.
    quint8 byte() const
    {
        return PackOutputs(m_on[0], m_on[1], m_on[2], m_on[3], m_on[4], m_on[5], m_on[6], m_on[7]);
    }

    // Sets one output; announces it only when it changes.
    void set(int output, bool on);

signals:
    void changed(int output, bool on);

private:
    std::array<bool, count> m_on{};
};
