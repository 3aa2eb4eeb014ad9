#pragma once

#include "output_address.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

// One port or relay board found on the machine, or the simulated port: what the program would
// write to and whether that works for this user now.
struct FoundPort {
    // "parport0", or "simuliert" for the file of VELUMAT_PORT_DEVICE, or the kind of board
    // ("USBRelay8", "FT245R", "CH340", "gpiochip0").
    QString name;
    // The base address (data register); none for the simulated port, which takes every
    // address.
    std::optional<quint16> address;
    // For a relay board, the address text that chooses it ("hid:ABCDE", "lcus:/dev/ttyUSB0";
    // for a GPIO chip the beginning, "gpio:gpiochip0:", to which the lines are added); empty
    // for an I/O port and the simulated port.
    QString board;
    // The relays or lines a board has; 0 when unknown or no board.
    int relays = 0;
    // The device node or file a write would go to ("/dev/parport0", "/dev/port", the file of
    // the simulated port, "/dev/hidraw3").
    QString device;
    bool usable = false;
    // When usable, an optional remark on the way the write goes; otherwise the reason and the
    // remedy in one sentence.
    QString remark;
    // When another running Velumat holds the port: who, in words ("von Velumat belegt
    // (Prozess 4711, Programm velumat)"); the port is then not usable.
    QString heldBy;

    // The address as the port dialog writes it: hexadecimal, upper case, no "$" ("378",
    // "D010"), or the board's address text; empty for the simulated port.
    QString addressText() const
    {
        if (isBoard())
            return board;
        return address ? OutputAddress::hexText(*address) : QString();
    }

    bool isBoard() const { return !board.isEmpty(); }

    // The relays of a board or the lines of a GPIO chip in words ("8 Relais", "54 Leitungen");
    // empty when unknown or no board.
    QString countText() const
    {
        if (relays <= 0)
            return {};
        if (board.startsWith(QLatin1String("gpio:")))
            return QCoreApplication::translate("FoundPort", "%n Leitungen", nullptr, relays);
        return QCoreApplication::translate("FoundPort", "%n Relais", nullptr, relays);
    }
    bool isSimulated() const { return !address.has_value() && !isBoard(); }
};
