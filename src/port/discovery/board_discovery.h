#pragma once

#include "device_access.h"
#include "found_port.h"

#include <QList>
#include <QString>

// Finds the relay boards on the machine and tells for each whether this user can write to it
// now, and if not, why and what helps: HID relay boards by ID and relay count (hidapi opens
// each to read its ID), FT245 boards by serial number and CH340 serial ports by path (both
// from sysfs, without opening anything), GPIO chips by name and line count. Everything is read
// anew at every survey(); the roots are parameters so tests can lay out a fake tree.
class BoardDiscovery {
public:
    struct Roots {
        // One folder per USB device (idVendor, idProduct, serial, busnum, devnum).
        QString usbDevices = QStringLiteral("/sys/bus/usb/devices");
        // One entry per tty, linked to its place below the USB device.
        QString ttyClass = QStringLiteral("/sys/class/tty");
        // The device nodes: ttyUSBn, gpiochipN, bus/usb/BBB/DDD.
        QString dev = QStringLiteral("/dev");
    };

    // The machine's own files and the user of this process.
    BoardDiscovery();
    BoardDiscovery(Roots roots, PortUser user);

    // HID boards, FT245 boards, CH340 ports, GPIO chips, each kind in the order the system
    // numbers them.
    QList<FoundPort> survey() const;

private:
    QList<FoundPort> hidBoards() const;
    QList<FoundPort> ft245Boards() const;
    QList<FoundPort> ch340Ports() const;
    QList<FoundPort> gpioChips() const;
    QString usbRemedy() const;

    Roots m_roots;
    DeviceAccess m_access;
};
