#pragma once

class AddressLock;
struct FoundPort;
class PortDiscovery;
class QString;
class QTextStream;

// One line for `velumat --list-ports`: name, address as the port dialog writes it, device,
// and whether it can be written, with the reason and remedy when not.
QString portListLine(const FoundPort& port);

// Prints the ports the discovery finds, one a line, and when there is no parallel port a
// last line saying why; a port another running Velumat holds is told so (locks). Returns the
// exit status: 0 when at least one port can be written now, 1 when none can.
int printPortList(const PortDiscovery& discovery, const AddressLock& locks, QTextStream& out);
