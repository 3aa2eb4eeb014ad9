/*
 * Finds one FT245 board on the USB bus, opens it through libftdi and switches its eight lines by
 * writing one byte. Both find() and open() go through choose(), which reads the serial numbers and
 * either picks exactly one device or throws. find() remembers the serial number alone, since the
 * device pointers die with their list, and open() searches again by it. Errors on an open board
 * run through fail(), which closes the board before it throws.
 */
#include "ft245_board.h"

#include "board_fault.h"

#include <QCoreApplication>
#include <QStringList>
#include <libftdi1/ftdi.h>
#include <libusb.h>
#include <vector>

namespace {

constexpr int vendorId = 0x0403;
constexpr int productId = 0x6001;
constexpr unsigned char allOutputs = 0xFF;
// Longer than any serial number an FTDI chip stores.
constexpr int serialLength = 128;

QString errorOf(ftdi_context* context)
{
    return QString::fromLocal8Bit(ftdi_get_error_string(context));
}

// The device node of a USB device, as the port list names it: it can be told by that even
// where its serial number cannot be read.
QString usbNode(libusb_device* device)
{
    // Bus 1 and address 4 give /dev/bus/usb/001/004: both numbers are padded to three digits.
    return QStringLiteral("/dev/bus/usb/%1/%2")
        .arg(libusb_get_bus_number(device), 3, 10, QLatin1Char('0'))
        .arg(libusb_get_device_address(device), 3, 10, QLatin1Char('0'));
}

} // namespace

Ft245Board::DeviceList::~DeviceList()
{
    ftdi_list_free(&m_list);
}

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

// Holds no device afterwards: the context and the list end with this call, and m_found stands for
// the board until open(), so isOpen() is already true. A throw leaves m_found false.
QString Ft245Board::find()
{
    close();
    const Context context(ftdi_new());
    if (!context)
        throw BoardFault(
            QCoreApplication::translate("Ft245Board", "libftdi lässt sich nicht einrichten"));
    // Declared after the context, so it is destroyed before it: the devices in the list belong to
    // the libusb session that ends with the context.
    DeviceList list;
    m_foundSerial = choose(context.get(), list, m_serial).serial;
    m_found = true;
    return m_foundSerial;
}

void Ft245Board::open(quint8 lines)
{
    if (!m_found)
        find();
    // Cleared before the steps below can fail: after a throw isOpen() is false, and the next
    // open() searches afresh by m_serial.
    m_found = false;
    Context context(ftdi_new());
    if (!context)
        throw BoardFault(
            QCoreApplication::translate("Ft245Board", "libftdi lässt sich nicht einrichten"));
    DeviceList list;
    // By the serial number find() read, even where the address names none: the board found is
    // the board opened.
    const Found chosen = choose(context.get(), list, m_foundSerial);
    if (ftdi_usb_open_dev(context.get(), chosen.device) < 0)
        throw BoardFault(
            QCoreApplication::translate("Ft245Board", "die FT245-Karte %1 lässt sich nicht öffnen")
                .arg(m_foundSerial),
            errorOf(context.get()));
    m_context = std::move(context);
    // The byte goes first: in bit-bang mode the chip puts it on the lines as soon as they
    // become outputs.
    put(lines);
    if (ftdi_set_bitmode(m_context.get(), allOutputs, BITMODE_BITBANG) < 0)
        fail(QCoreApplication::translate("Ft245Board",
                                         "die Karte %1 schaltet nicht in den Bit-Bang-Modus")
                 .arg(m_foundSerial));
}

// The checks run in a fixed order: several boards with no serial number to choose by, then a
// serial number shared by several, then no match. What passes them is exactly one match.
Ft245Board::Found Ft245Board::choose(ftdi_context* context, DeviceList& list, const QString& serial)
{
    const int count = ftdi_usb_find_all(context, list.out(), vendorId, productId);
    if (count < 0)
        throw BoardFault(QCoreApplication::translate(
                             "Ft245Board", "die USB-Geräte lassen sich nicht durchsuchen"),
                         errorOf(context));

    std::vector<Found> readable;
    QStringList unreadable;
    QString detail;
    // A device that cannot be read stays out of the matches but is kept by its node, so that the
    // messages can name it. detail ends up with the error of the last such device.
    for (const ftdi_device_list* entry = list.first(); entry; entry = entry->next) {
        char read[serialLength] = {};
        if (ftdi_usb_get_strings(context, entry->dev, nullptr, 0, nullptr, 0, read, sizeof read) ==
            0) {
            readable.push_back({entry->dev, QString::fromLatin1(read)});
        } else {
            unreadable.append(usbNode(entry->dev));
            detail = errorOf(context);
        }
    }
    const QString notOpened =
        unreadable.isEmpty() ? QString()
        : unreadable.size() == 1
            ? QCoreApplication::translate("Ft245Board",
                                          "%1 lässt sich nicht öffnen (keine Berechtigung?)")
                  .arg(unreadable.first())
            : QCoreApplication::translate("Ft245Board",
                                          "%1 lassen sich nicht öffnen (keine Berechtigung?)")
                  .arg(unreadable.join(QStringLiteral(", ")));

    std::vector<Found> matches;
    for (const Found& found : readable)
        if (serial.isEmpty() || found.serial == serial)
            matches.push_back(found);
    // A board that cannot be read may be the one meant: "the only one" is not told apart from
    // it.
    if (serial.isEmpty() && count > 1) {
        QStringList serials;
        for (const Found& found : readable)
            serials.append(found.serial);
        throw BoardFault(
            QCoreApplication::translate("Ft245Board",
                                        "Mehrere FT245-Karten angeschlossen (%1)%2; bitte eine mit "
                                        "ftdi:SERIENNUMMER wählen")
                .arg(serials.join(QStringLiteral(", ")),
                     notOpened.isEmpty() ? QString() : QStringLiteral("; ") + notOpened),
            detail);
    }
    // Happens only with a serial number given: without one, two matches would need a count of at
    // least 2, which has thrown above.
    if (matches.size() > 1)
        throw BoardFault(
            QCoreApplication::translate("Ft245Board", "Die Seriennummer %1 haben %2 FT245-Karten")
                .arg(serial)
                .arg(matches.size()));
    if (matches.empty()) {
        // Without a serial number count is 0 or 1 here, so a board that is present but unmatched
        // is the one unreadable device named in notOpened.
        if (serial.isEmpty())
            throw BoardFault(
                count == 0
                    ? QCoreApplication::translate("Ft245Board", "keine FT245-Karte (0403:6001) "
                                                                "angeschlossen")
                    : QCoreApplication::translate("Ft245Board", "die FT245-Karte an %1")
                          .arg(notOpened),
                detail);
        throw BoardFault(
            QCoreApplication::translate("Ft245Board",
                                        "keine FT245-Karte mit der Seriennummer %1 angeschlossen%2")
                .arg(serial, notOpened.isEmpty() ? QString() : QStringLiteral("; ") + notOpened),
            detail);
    }
    return matches.front();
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
        fail(QCoreApplication::translate("Ft245Board",
                                         "die Karte %1 nimmt keine Daten an (abgezogen?)")
                 .arg(m_foundSerial));
}

std::optional<quint8> Ft245Board::readBack()
{
    unsigned char pins = 0;
    if (ftdi_read_pins(m_context.get(), &pins) < 0)
        fail(QCoreApplication::translate("Ft245Board",
                                         "die Karte %1 meldet ihre Leitungen nicht (abgezogen?)")
                 .arg(m_foundSerial));
    return quint8(pins);
}

// The error text is fetched first, since close() frees the context it comes from.
void Ft245Board::fail(const QString& reason)
{
    const QString detail = errorOf(m_context.get());
    close();
    throw BoardFault(reason, detail);
}

// Also works when nothing is open. ftdi_usb_close() comes before the reset because it needs the
// context, and dropping m_found makes the next open() search again.
void Ft245Board::close()
{
    m_found = false;
    // The lines keep their last level: leaving bit-bang mode would let them float.
    if (m_context)
        ftdi_usb_close(m_context.get());
    m_context.reset();
}

// Prefers the serial number read from the board; the one asked for serves until find() has
// succeeded. close() keeps m_foundSerial, so a closed board keeps its name.
QString Ft245Board::description() const
{
    const QString serial = m_foundSerial.isEmpty() ? m_serial : m_foundSerial;
    return serial.isEmpty()
               ? QCoreApplication::translate("Ft245Board", "FT245-Karte, 8 Ausgänge")
               : QCoreApplication::translate("Ft245Board", "FT245-Karte %1, 8 Ausgänge")
                     .arg(serial);
}
