#pragma once

#include "board_device.h"

#include <memory>

struct ftdi_context;

// An FTDI FT245R board (0403:6001) in asynchronous bit-bang mode through libftdi: the eight
// data lines D0 to D7 are the outputs, one byte per write, as on a parallel port; the lines
// are read back with ftdi_read_pins. Opening writes the byte first and enables bit-bang after,
// so that the lines come up with it rather than with whatever the chip held before.
class Ft245Board : public BoardDevice {
public:
    // serial: the USB serial number, or empty for the only board present.
    explicit Ft245Board(QString serial);
    ~Ft245Board() override;

    void open(quint8 lines) override;
    bool isOpen() const override { return m_context != nullptr; }
    void write(quint8 lines, quint8 which) override;
    std::optional<quint8> readBack() override;
    void close() override;
    int relayCount() const override { return 8; }
    QString description() const override;

private:
    struct Free {
        void operator()(ftdi_context* context) const;
    };
    using Context = std::unique_ptr<ftdi_context, Free>;

    void openChosen(ftdi_context* context);
    void put(quint8 lines);
    [[noreturn]] void fail(const QString& reason);

    QString m_serial;
    QString m_foundSerial;
    Context m_context;
};
