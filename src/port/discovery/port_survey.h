#pragma once

#include "found_port.h"

#include <QList>
#include <QString>

// What PortDiscovery found at one moment: the ports, in the order they are listed, and what
// the dialog needs to judge any other address.
struct PortSurvey {
    // The simulated port first when there is one, then the parallel ports by number, then the
    // relay boards.
    QList<FoundPort> ports;
    // When no parallel port was found: why, and what to do, in one German sentence.
    QString noParallelPort;
    // The file of VELUMAT_PORT_DEVICE, or empty.
    QString simulatedPath;
    // /dev/port, where the program writes to an address without a usable ppdev device.
    QString devPort;
    bool devPortWritable = false;

    bool anyUsable() const;

    // One line on whether the address typed in the port dialog can be written now, and if
    // not, why; for a relay board also how many relays or lines it switches.
    QString verdictFor(const OutputAddress& address) const;

    // When there is no parallel port at an address and /dev/port is for root only.
    static QString noPortAtAddress(const QString& devPort);
};
