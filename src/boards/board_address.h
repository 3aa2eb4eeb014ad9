#pragma once

#include <QList>
#include <QString>
#include <optional>

// The address text of a relay board, as typed in "Port Einstellungen" or after --port:
//   hid:ID  hid:          a USB HID relay board by its five-character ID, or the only one
//   ftdi:SERIAL  ftdi:    an FT245R bit-bang board by its USB serial number, or the only one
//   lcus:PATH             a CH340 serial relay board on that tty
//   gpio:CHIP:L1,...,L8   GPIO lines of a chip by offset, output n on the n-th line
// A "!" right after the first colon (hid:!ABCDE, gpio:!gpiochip0:5,6) marks a board whose
// relays are on when its line is low: every output is inverted on the way to the board.
struct BoardAddress {
    enum class Kind { Hid, Ftdi, Lcus, Gpio };

    Kind kind = Kind::Hid;
    // The ID, the serial number (both empty for "the only one"), the tty path or the chip name.
    QString argument;
    bool inverted = false;
    // The GPIO line offsets, output 1 first; empty for the other kinds.
    QList<uint> lines;

    // The text in its usual spelling: the kind in lower case, lines without blanks.
    QString text() const;
    // "hid", "ftdi", "lcus", "gpio".
    static QString kindName(Kind kind);

    // The board the text names; nothing when the text starts with no known kind and a colon
    // (then it is no board address at all, e.g. an I/O port address). Throws BoardAddressError
    // when the kind is known but the rest is not right.
    static std::optional<BoardAddress> parse(const QString& text);
    // Whether the text starts with a known kind and a colon, right or not after it: the text
    // parse() takes as a board address.
    static bool namesKind(const QString& text);

    // The most outputs a board of this kind can have.
    static constexpr int maxOutputs = 8;

    friend bool operator==(const BoardAddress&, const BoardAddress&) = default;
};
