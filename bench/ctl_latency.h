#pragma once

#include <QString>

// (i) velumatctl's round trip, process start included: velumatd runs on a simulated port on a
// dbus-daemon of the benchmark's own (its refresh cycle off, so that only a call writes the
// port); the built velumatctl is started again and again, for "status" and for "on 3" and
// "off 3" in turn, each timed from its start to its end, with a bare Qt D-Bus client making the
// same GetAll call (velumat_bare_dbus_call) and /bin/true started the same way for comparison.
// After each switch the port's file is read: the byte must be there when the tool has ended.
// Skipped, with a line saying so, without /usr/bin/dbus-daemon. The service's files are in the
// folder dir.
void benchCtlLatency(const QString& dir);
