#pragma once

#include "board_device.h"
#include "unique_fd.h"

// A CH340 serial relay board of the "LCUS" type on a tty at 9600 8N1. Each relay is switched
// by a frame of its own, A0 ch state sum (ch 1 to 8, state 01 on or 00 off, sum the low byte
// of the first three), e.g. A0 01 01 A2. Many boards answer nothing, so nothing is read. The
// tty is non-blocking: a stuck port makes a write fail instead of holding the program, and
// then its unsent output is thrown away so that closing it does not wait either.
class LcusBoard : public BoardDevice {
public:
    explicit LcusBoard(QString path);
    ~LcusBoard() override;

    QString find() override;
    void open(quint8 lines) override;
    bool isOpen() const override { return m_fd.valid() || !m_found.isEmpty(); }
    void write(quint8 lines, quint8 which) override;
    std::optional<quint8> readBack() override { return std::nullopt; }
    void close() override;
    // A board tells nothing about itself; frames for relays it does not have are ignored by
    // it.
    int relayCount() const override { return 8; }
    QString description() const override;

    // The frame that switches relay (1 to 8) on or off.
    static QByteArray frame(int relay, bool on);

private:
    [[noreturn]] void fail(const QString& reason, int error);

    QString m_path;
    // The tty find() resolved the path to, until open() opens it.
    QString m_found;
    UniqueFd m_fd;
};
