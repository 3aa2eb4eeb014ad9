#pragma once

#include "board_device.h"

#include <QList>
#include <memory>

struct hid_device_;

// A USB HID relay board (vendor 16c0, product 05df, product name "USBRelay1" to "USBRelay8";
// the last character is the relay count) through hidapi. The board keeps its five-character
// ID and its relay states in an 8-byte feature report (ID in the first five bytes, states as a
// bit mask in the eighth); it switches on feature reports "FF n" (relay n on), "FD n" (off),
// "FE" (all on) and "FC" (all off), each after report number 0. The board forgets its states
// when it loses power, so opening sends the whole state.
class HidRelayBoard : public BoardDevice {
public:
    // A board on the bus, as found by enumeration.
    struct Present {
        QString path;
        int relays = 0;
        // Empty when the board could not be opened to read it.
        QString id;
        // Why it could not be opened (hidapi's words), else empty.
        QString openError;
    };

    // id: the board's ID, or empty for the only board present.
    explicit HidRelayBoard(QString id);
    ~HidRelayBoard() override;

    QString find() override;
    void open(quint8 lines) override;
    bool isOpen() const override { return m_device != nullptr; }
    void write(quint8 lines, quint8 which) override;
    std::optional<quint8> readBack() override;
    void close() override;
    int relayCount() const override { return m_relays; }
    QString description() const override;

    // Every relay board present, each opened once to read its ID.
    static QList<Present> present();

private:
    struct Closer {
        void operator()(hid_device_* device) const;
    };
    using Handle = std::unique_ptr<hid_device_, Closer>;
    struct Candidate {
        Present found;
        Handle handle;
    };

    static std::vector<Candidate> candidates();
    void send(quint8 command, quint8 relay);
    [[noreturn]] void fail(const QString& reason);

    QString m_id;
    Handle m_device;
    QString m_path;
    QString m_foundId;
    int m_relays = 8;
};
