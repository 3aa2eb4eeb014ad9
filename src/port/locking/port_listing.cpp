/*
 * Turns a port survey into text lines and an exit status, both read from the same survey after
 * held ports are marked.
 */
#include "port_listing.h"

#include "address_lock.h"
#include "port_discovery.h"

#include <QCoreApplication>
#include <QTextStream>

QString portListLine(const FoundPort& port)
{
    const QString address = port.isSimulated() ? QCoreApplication::translate("PortListing", "alle")
                                               : port.addressText();
    QString verdict =
        port.usable
            ? QCoreApplication::translate("PortListing", "beschreibbar")
            : QCoreApplication::translate("PortListing", "nicht beschreibbar: %1").arg(port.remark);
    // A usable port can carry a remark too, such as the held addresses of the simulated file.
    if (port.usable && !port.remark.isEmpty())
        verdict += QStringLiteral(" – ") + port.remark;
    // Negative widths pad on the right: "378" fills five columns; longer text is never cut.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(port.name, -10)
        .arg(address, -5)
        .arg(port.device, -14)
        .arg(verdict);
}

int printPortList(const PortDiscovery& discovery, const AddressLock& locks, QTextStream& out)
{
    PortSurvey survey = discovery.survey();
    // Must precede the loop and anyUsable(), as it can make ports unusable.
    locks.markHeld(survey);
    for (const FoundPort& port : survey.ports)
        out << portListLine(port) << '\n';
    if (!survey.noParallelPort.isEmpty())
        out << survey.noParallelPort << '\n';
    out.flush();
    return survey.anyUsable() ? 0 : 1;
}
