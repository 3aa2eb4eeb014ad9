#include "ft245_board.h"

#include "board_fault.h"

#include <QStringList>
#include <libftdi1/ftdi.h>
#include <vector>

namespace {

constexpr int vendorId = 0x0403;
constexpr int productId = 0x6001;
constexpr unsigned char allOutputs = 0xFF;
// Longer than any serial number an FTDI chip stores.
constexpr int serialLength = 128;

// The device list of ftdi_usb_find_all, freed on every way out.
class DeviceList {
public:
    ~DeviceList() { ftdi_list_free(&m_list); }
    ftdi_device_list** out() { return &m_list; }
    ftdi_device_list* first() const { return m_list; }

private:
    ftdi_device_list* m_list = nullptr;
};

QString errorOf(ftdi_context* context)
{
    return QString::fromLocal8Bit(ftdi_get_error_string(context));
}

} // namespace

void Ft245Board::Free::operator()(ftdi_context* context) const
{
    ftdi_free(context);
}

Ft245Board::Ft245Board(QString serial)
    : m_serial(std::move(serial))
{
}

Ft245Board::~Ft245Board()
{
    close();
}

void Ft245Board::open(quint8 lines)
{
    close();
    Context context(ftdi_new());
    if (!context)
        throw BoardFault(QStringLiteral("libftdi lässt sich nicht einrichten"));
    openChosen(context.get());
    m_context = std::move(context);
    // The byte goes first: in bit-bang mode the chip puts it on the lines as soon as they
    // become outputs.
    put(lines);
    if (ftdi_set_bitmode(m_context.get(), allOutputs, BITMODE_BITBANG) < 0)
        fail(
            QStringLiteral("die Karte %1 schaltet nicht in den Bit-Bang-Modus").arg(m_foundSerial));
}

void Ft245Board::openChosen(ftdi_context* context)
{
    DeviceList list;
    const int count = ftdi_usb_find_all(context, list.out(), vendorId, productId);
    if (count < 0)
        throw BoardFault(QStringLiteral("die USB-Geräte lassen sich nicht durchsuchen"),
                         errorOf(context));

    struct Found {
        libusb_device* device;
        QString serial;
    };
    std::vector<Found> readable;
    int unreadable = 0;
    QString detail;
    for (const ftdi_device_list* entry = list.first(); entry; entry = entry->next) {
        char serial[serialLength] = {};
        if (ftdi_usb_get_strings(context, entry->dev, nullptr, 0, nullptr, 0, serial,
                                 sizeof serial) == 0) {
            readable.push_back({entry->dev, QString::fromLatin1(serial)});
        } else {
            ++unreadable;
            detail = errorOf(context);
        }
    }
    const QString notOpened = unreadable == 0 ? QString()
                                              : QStringLiteral("; %1 FT245-Karte(n) lassen sich "
                                                               "nicht öffnen (keine Berechtigung?)")
                                                    .arg(unreadable);

    std::vector<Found> matches;
    for (const Found& found : readable)
        if (m_serial.isEmpty() || found.serial == m_serial)
            matches.push_back(found);
    if (m_serial.isEmpty() && count > 1) {
        QStringList serials;
        for (const Found& found : readable)
            serials.append(found.serial);
        throw BoardFault(QStringLiteral("Mehrere FT245-Karten angeschlossen (%1)%2; bitte eine mit "
                                        "ftdi:SERIENNUMMER wählen")
                             .arg(serials.join(QStringLiteral(", ")), notOpened),
                         detail);
    }
    if (matches.size() > 1)
        throw BoardFault(QStringLiteral("Die Seriennummer %1 haben %2 FT245-Karten")
                             .arg(m_serial)
                             .arg(matches.size()));
    if (matches.empty()) {
        if (m_serial.isEmpty())
            throw BoardFault(count == 0 ? QStringLiteral("keine FT245-Karte (0403:6001) "
                                                         "angeschlossen")
                                        : QStringLiteral("die FT245-Karte lässt sich nicht öffnen "
                                                         "(keine Berechtigung?)"),
                             detail);
        throw BoardFault(QStringLiteral("keine FT245-Karte mit der Seriennummer %1 angeschlossen%2")
                             .arg(m_serial, notOpened),
                         detail);
    }

    m_foundSerial = matches.front().serial;
    if (ftdi_usb_open_dev(context, matches.front().device) < 0)
        throw BoardFault(
            QStringLiteral("die FT245-Karte %1 lässt sich nicht öffnen").arg(m_foundSerial),
            errorOf(context));
}

void Ft245Board::write(quint8 lines, quint8 which)
{
    if (which != 0)
        put(lines);
}

void Ft245Board::put(quint8 lines)
{
    unsigned char byte = lines;
    if (ftdi_write_data(m_context.get(), &byte, 1) != 1)
        fail(QStringLiteral("die Karte %1 nimmt keine Daten an (abgezogen?)").arg(m_foundSerial));
}

std::optional<quint8> Ft245Board::readBack()
{
    unsigned char pins = 0;
    if (ftdi_read_pins(m_context.get(), &pins) < 0)
        fail(QStringLiteral("die Karte %1 meldet ihre Leitungen nicht (abgezogen?)")
                 .arg(m_foundSerial));
    return quint8(pins);
}

void Ft245Board::fail(const QString& reason)
{
    const QString detail = errorOf(m_context.get());
    close();
    throw BoardFault(reason, detail);
}

void Ft245Board::close()
{
    // The lines keep their last level: leaving bit-bang mode would let them float.
    if (m_context)
        ftdi_usb_close(m_context.get());
    m_context.reset();
}

QString Ft245Board::description() const
{
    const QString serial = m_foundSerial.isEmpty() ? m_serial : m_foundSerial;
    return serial.isEmpty() ? QStringLiteral("FT245-Karte, 8 Ausgänge")
                            : QStringLiteral("FT245-Karte %1, 8 Ausgänge").arg(serial);
}
