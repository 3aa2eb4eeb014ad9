#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct ServiceState;

// The service's state in words for a person at a shell, in the run's language.
class StateText {
    Q_DECLARE_TR_FUNCTIONS(StateText)

public:
    // What "status" prints: one line each for the address, every output, both modes, remote
    // control and the next moments, the values in one column.
    static QString status(const ServiceState& state);
    // The whole state in one line, as "watch" begins.
    static QString summary(const ServiceState& state);
    // One line for each thing that differs from before to after: an output switched or
    // renamed, a mode, the address, remote control, the next moments.
    static QStringList changes(const ServiceState& before, const ServiceState& after);

private:
    static QString output(const ServiceState& state, int output);
    static QString onOff(bool on);
    static QString nextMoments(const ServiceState& state);
};
