#pragma once

#include "board_device.h"

#include <memory>

struct ftdi_context;
struct ftdi_device_list;
struct libusb_device;

// An FTDI FT245R board (0403:6001) in asynchronous bit-bang mode through libftdi: the eight
// data lines D0 to D7 are the outputs, one byte per write, as on a parallel port; the lines
// are read back with ftdi_read_pins. Opening writes the byte first and enables bit-bang after,
// so that the lines come up with it rather than with whatever the chip held before.
class Ft245Board : public BoardDevice {
public:
    // serial: the USB serial number, or empty for the only board present.
    explicit Ft245Board(QString serial);
    ~Ft245Board() override;

    QString find() override;
    void open(quint8 lines) override;
    bool isOpen() const override { return m_context != nullptr || m_found; }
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
    // The device list of ftdi_usb_find_all, freed on every way out.
    class DeviceList {
    public:
        DeviceList() = default;
        DeviceList(const DeviceList&) = delete;
        DeviceList& operator=(const DeviceList&) = delete;
        ~DeviceList();
        ftdi_device_list** out() { return &m_list; }
        ftdi_device_list* first() const { return m_list; }

    private:
        ftdi_device_list* m_list = nullptr;
    };
    struct Found {
        libusb_device* device;
        QString serial;
    };

    // The one board that serial (or, when empty, the address that names none) picks out of the
    // boards on the bus; it stays valid while list lives.
    static Found choose(ftdi_context* context, DeviceList& list, const QString& serial);
    void put(quint8 lines);
    [[noreturn]] void fail(const QString& reason);

    QString m_serial;
    QString m_foundSerial;
    // find() found a board that open() has not opened yet.
    bool m_found = false;
    Context m_context;
};
