#pragma once

#include "ctl_request.h"
#include "service_client.h"

#include <QDBusConnection>
#include <QString>

// One run of velumatctl on a connection to the system bus: the request carried out, what it
// shows on standard output, a failure as one line on standard error.
class CtlProgram {
public:
    explicit CtlProgram(QDBusConnection connection);

    // The exit status (CtlExit). Returns only once "watch" has ended.
    int run(const CtlRequest& request);

private:
    int status(bool json);
    int switchOutputs(const CtlRequest& request);
    int watch();
    // One call of the service's switching methods.
    int call(const char* method, const QVariantList& arguments);
    static int fail(const ServiceClient::Failure& failure);

    ServiceClient m_client;
};
