/*
 * Answers from a finished survey whether and by which way an address can be written, as a German
 * sentence for the user. verdictFor() returns at the first case that fits, in this order: no
 * number, simulated file, parallel port with that address, /dev/port, no way at all.
 */
#include "port_survey.h"

#include "convert_error.h"
#include "output_address.h"
#include "port_discovery.h"

// Looks at the listed ports only, the simulated file among them; devPortWritable has no say.
bool PortSurvey::anyUsable() const
{
    for (const FoundPort& port : ports)
        if (port.usable)
            return true;
    return false;
}

QString PortSurvey::verdictFor(const OutputAddress& given) const
{
    quint16 number = 0;
    try {
        // The same conversion and the same cut to 16 bits as every write after O.K.
        number = given.portNumber();
    } catch (const ConvertError&) {
        return QStringLiteral("„%1“ ist keine Adresse: erwartet werden hexadezimale Ziffern wie "
                              "378 oder D010.")
            .arg(given.dialogText());
    }
    // Made from the number after the cut, so the user sees where the byte really goes: "$12378"
    // appears as "2378".
    const QString address = OutputAddress::hexText(number);

    // The whole list is searched for a simulated entry first, as it takes the byte even for an
    // address that a real port in the list has.
    for (const FoundPort& port : ports) {
        if (port.isSimulated()) {
            if (port.usable)
                return QStringLiteral("Adresse %1 wird in den simulierten Port %2 geschrieben.")
                    .arg(address, port.device);
            return QStringLiteral("Adresse %1 kann nicht geschrieben werden: %2")
                .arg(address, port.remark);
        }
    }
    for (const FoundPort& port : ports) {
        if (port.address != number)
            continue;
        if (port.usable)
            return QStringLiteral("Adresse %1 (%2) kann über %3 geschrieben werden.")
                .arg(address, port.name, port.device);
        return QStringLiteral("Adresse %1 (%2) kann nicht geschrieben werden: %3")
            .arg(address, port.name, port.remark);
    }
    // No listed port is needed for this way, so the byte goes out even where no parallel port
    // answers.
    if (devPortWritable)
        return QStringLiteral("Kein Parallelport hat die Adresse %1; geschrieben wird trotzdem "
                              "über %2.")
            .arg(address, devPort);
    // This text is there only when the survey found no real port; otherwise there are ports, but
    // at other addresses, and the last sentence covers that.
    if (!noParallelPort.isEmpty())
        return QStringLiteral("Adresse %1 kann nicht geschrieben werden. %2")
            .arg(address, noParallelPort);
    return QStringLiteral("Adresse %1 kann nicht geschrieben werden: %2.")
        .arg(address, PortDiscovery::noPortAtAddress(devPort));
}
