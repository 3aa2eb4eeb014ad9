#pragma once

#include "platform_error.h"
#include "port_problem.h"

#include <QCoreApplication>

// The system did not allow the write to the port. The message is the same whatever the
// cause; the cause travels with it for standard error and "Port Einstellungen".
class PortRefused : public PlatformError {
public:
    explicit PortRefused(PortProblem problem = {}, bool shown = true)
        : PlatformError(QCoreApplication::translate("PortRefused", "Privilegierte Anweisung"),
                        shown)
        , m_problem(std::move(problem))
    {
    }

    const PortProblem& problem() const { return m_problem; }

private:
    PortProblem m_problem;
};
