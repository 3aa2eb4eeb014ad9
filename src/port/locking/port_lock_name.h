#pragma once

#include "board_address.h"

#include <QString>
#include <optional>

class OutputAddress;

// The name of what a write to an output address really changes, under which its lock is kept
// (PortLock): two programs exclude each other exactly when their writes reach the same
// thing, whatever way each takes to it.
// - An I/O port is one name whichever route writes it, the ppdev device or /dev/port:
//   "io@888" for 0x378.
// - A port of the simulated file is the file's canonical path and the port number:
//   "/home/ute/port.bin@888", the same for every path that leads to that file. A simulated
//   file that is /dev/port writes the I/O ports themselves, and is named as they are.
// - A relay board is named by what picks it out: "hid@ABCDE" (its ID), "ftdi@A50285BI" (its
//   serial number), "lcus@/dev/ttyUSB0" (the tty's canonical path), "gpio@gpiochip0" (the
//   chip, whichever of its lines are used). "hid:" and "ftdi:" for the only board present
//   do not tell which board that is: the board is named once it is found (ofBoard()).
class PortLockName {
public:
    // simulatedFile: the file of VELUMAT_PORT_DEVICE, or empty for the machine's own ports.
    explicit PortLockName(const QString& simulatedFile = {});

    // None for an address whose text does not convert (nothing is ever written to it) or
    // names no one board ("hid:", "ftdi:").
    std::optional<QString> of(const OutputAddress& address) const;
    // A relay board found, by its kind and what picks it out (BoardDevice::find()).
    static QString ofBoard(BoardAddress::Kind kind, const QString& found);
    // The port with this number, as this program writes it: in the simulated file, or the I/O
    // port.
    QString ofPort(quint16 number) const;
    static QString ofIoPort(quint16 number);

    // The simulated file's canonical path (of its folder, while the file does not exist yet);
    // empty for the machine's own ports, /dev/port included.
    const QString& simulatedFile() const { return m_simulatedFile; }
    // What every name in the simulated file begins with: its path and "@".
    QString simulatedPrefix() const;

private:
    QString m_simulatedFile;
};
