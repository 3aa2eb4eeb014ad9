#pragma once

#include "service_state.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <variant>

// velumatctl's side of the bus: the service's properties read in one call, its methods called,
// and what a failed call means for the person at the shell. Every call waits at most
// callTimeoutMs for its answer.
class ServiceClient {
    Q_DECLARE_TR_FUNCTIONS(ServiceClient)

public:
    // Why a call got nowhere: the exit status it ends velumatctl with and one line saying so.
    struct Failure {
        int exitCode;
        QString message;
    };

    static constexpr int callTimeoutMs = 10000;

    explicit ServiceClient(QDBusConnection connection);

    QDBusConnection& connection() { return m_connection; }

    // Every property by its name (GetAll).
    std::variant<QVariantMap, Failure> properties();
    // The method of the service's interface with its arguments; a failure, or nothing.
    std::optional<Failure> call(const char* method, const QVariantList& arguments);

    // The failure an error of the bus or of the service stands for.
    static Failure failureOf(const QDBusError& error);
    // The service has left the bus while it was watched.
    static Failure serviceGone();

private:
    // Without a connection to the bus, its failure; nothing otherwise.
    std::optional<Failure> noBus() const;

    QDBusConnection m_connection;
};
