#pragma once

#include "event_log.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <string>
#include <vector>

// The boards behind the fake hidapi, libftdi and libgpiod (fake_hidapi.cpp, fake_libftdi.cpp,
// fake_libgpiod.cpp): test executables link these in place of the real libraries, so the
// board code runs unchanged and no test reaches real hardware. Every call that changes an
// output or opens or closes a board goes into the log ("hid ABCDE relay 3 on", "ftdi S1 write
// 05", "gpio gpiochip0 set 1,0,1"). A board can be unplugged: its open handles fail from then
// on, as after a real unplug, and it is back with its outputs off when plugged in again.
//
// The C functions carry no context of their own, so they work on the one instance that
// fakeBoards() returns; a test starts with reset().
class FakeBoards {
public:
    struct Hid {
        QString path;
        QString product = QStringLiteral("USBRelay8");
        QByteArray id;
        quint8 states = 0;
        // Relays that stay off whatever they are told, for read-back faults.
        quint8 stuckOff = 0;
        bool plugged = true;
        bool openable = true;
        int generation = 0;
    };
    struct Ftdi {
        QString serial;
        // The bit-bang output latch and the direction mask (1 = output).
        quint8 latch = 0;
        quint8 direction = 0;
        bool bitbang = false;
        // Lines held low from outside, for read-back faults.
        quint8 stuckLow = 0;
        bool plugged = true;
        bool openable = true;
        int generation = 0;
    };
    struct GpioChip {
        QString path;
        QString name;
        QString label;
        std::vector<int> values;
        QSet<uint> busy;
        bool plugged = true;
        bool openable = true;
        int generation = 0;
    };

    std::vector<Hid> hid;
    std::vector<Ftdi> ftdi;
    std::vector<GpioChip> gpio;
    EventLog* log = nullptr;
    // hid_error() and ftdi_get_error_string() give these back.
    std::wstring hidError;
    std::string ftdiError;
    // How often each library was asked to find boards (hid_enumerate, ftdi_usb_find_all,
    // gpiod_chip_open).
    int hidEnumerations = 0;
    int ftdiSearches = 0;
    int gpioOpens = 0;

    void reset() { *this = FakeBoards(); }
    void record(const QString& line)
    {
        if (log)
            log->add(line);
    }

    Hid& addHid(const QString& path, const QByteArray& id, int relays = 8)
    {
        Hid board;
        board.path = path;
        board.id = id;
        board.product = QStringLiteral("USBRelay%1").arg(relays);
        hid.push_back(board);
        return hid.back();
    }
    Ftdi& addFtdi(const QString& serial)
    {
        Ftdi board;
        board.serial = serial;
        ftdi.push_back(board);
        return ftdi.back();
    }
    GpioChip& addGpio(const QString& path, const QString& name, int lines,
                      const QString& label = QStringLiteral("fake-gpio"))
    {
        GpioChip chip;
        chip.path = path;
        chip.name = name;
        chip.label = label;
        chip.values.assign(std::size_t(lines), 0);
        gpio.push_back(chip);
        return gpio.back();
    }

    // Unplugging ends every open handle; plugging in again brings the board back as after
    // power-up, all outputs off.
    template <class Board> static void unplug(Board& board)
    {
        board.plugged = false;
        ++board.generation;
    }
    static void plugIn(Hid& board) { board = replugged(board, &Hid::states); }
    static void plugIn(Ftdi& board)
    {
        board = replugged(board, &Ftdi::latch);
        board.direction = 0;
        board.bitbang = false;
    }
    static void plugIn(GpioChip& chip)
    {
        chip.plugged = true;
        chip.busy.clear();
        std::fill(chip.values.begin(), chip.values.end(), 0);
    }

private:
    template <class Board, class Field> static Board replugged(Board board, Field field)
    {
        board.plugged = true;
        board.*field = 0;
        return board;
    }
};

FakeBoards& fakeBoards();
