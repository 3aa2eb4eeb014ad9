/*
 * Carries out one request through the service client and turns the outcome into an exit status.
 * Status reads the service's properties once and prints them, the switching commands each go
 * through call(), and watch stays in the event loop until the service watch ends or an end signal
 * arrives. Failures from all of these pass through fail(), which prints the message and hands back
 * the exit status that came with it.
 */
#include "ctl_program.h"

#include "bus_names.h"
#include "ctl_exit.h"
#include "end_signals.h"
#include "service_watch.h"
#include "state_text.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>

namespace {

void write(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // A line of "watch" goes out at once, also into a pipe.
    std::fflush(stream);
}

} // namespace

CtlProgram::CtlProgram(QDBusConnection connection)
    : m_client(std::move(connection))
{
}

int CtlProgram::run(const CtlRequest& request)
{
    using Action = CtlRequest::Action;
    switch (request.action) {
    case Action::Status:
        return status(request.json);
    case Action::On:
    case Action::Off:
    case Action::Toggle:
        return switchOutputs(request);
    case Action::All:
        return call(BusNames::setAll, {request.on});
    case Action::TimeControl:
        return call(BusNames::setTimeControl, {request.on});
    case Action::AutoControl:
        return call(BusNames::setAutomaticControl, {request.on});
    case Action::Watch:
        return watch();
    }
    // Reached when action holds none of the enumerators; each case above returns.
    return CtlExit::usage;
}

int CtlProgram::status(bool json)
{
    auto read = m_client.properties();
    if (const ServiceClient::Failure* failure = std::get_if<ServiceClient::Failure>(&read))
        return fail(*failure);
    const ServiceState state = ServiceState::fromProperties(std::get<QVariantMap>(read));
    write(stdout, json ? QString::fromUtf8(QJsonDocument(state.toJson()).toJson())
                       : StateText::status(state));
    return CtlExit::done;
}

// One call per output, in the order given, stopping at the first failure. If the second call of
// "on 1 2 3" fails, output 1 stays switched and 3 is not tried.
int CtlProgram::switchOutputs(const CtlRequest& request)
{
    const bool toggle = request.action == CtlRequest::Action::Toggle;
    const bool on = request.action == CtlRequest::Action::On;
    for (const int output : request.outputs) {
        const int exitCode = toggle ? call(BusNames::toggleOutput, {output})
                                    : call(BusNames::setOutput, {output, on});
        if (exitCode != CtlExit::done)
            return exitCode;
    }
    return CtlExit::done;
}

int CtlProgram::call(const char* method, const QVariantList& arguments)
{
    if (const std::optional<ServiceClient::Failure> failure = m_client.call(method, arguments))
        return fail(*failure);
    return CtlExit::done;
}

int CtlProgram::watch()
{
    ServiceWatch watch(m_client, [](const QString& line) { write(stdout, line + u'\n'); });
    int exitCode = CtlExit::done;
    QObject::connect(&watch, &ServiceWatch::ended, &watch,
                     [&exitCode](const ServiceClient::Failure& failure) {
                         // The status is kept in exitCode because the result of exec() is not
                         // used; an end by signal leaves it at done.
                         exitCode = fail(failure);
                         QCoreApplication::exit();
                     });
    EndSignals endSignals(EndSignals::HangUp::Ends);
    QObject::connect(&endSignals, &EndSignals::endRequested, &watch,
                     [] { QCoreApplication::exit(); });
    // Both connections are made before the watch starts, so a signal sent during start() finds its
    // receiver. A failure returned here ends the run without entering the event loop.
    if (const std::optional<ServiceClient::Failure> failure = watch.start())
        return fail(*failure);
    QCoreApplication::exec();
    return exitCode;
}

// Standard error keeps the message out of the JSON or text a script reads from standard output.
int CtlProgram::fail(const ServiceClient::Failure& failure)
{
    write(stderr, failure.message + u'\n');
    return failure.exitCode;
}
