/*
 * Lists relay hardware of four kinds and decides for each entry whether this user could write to
 * it at the time of the call. survey() joins four independent scans: HID boards come from
 * HidRelayBoard, FT245 boards and CH340 ports from sysfs folders matched by USB IDs, GPIO chips
 * from their device nodes. Each scan fills a FoundPort with the address text that selects the
 * hardware and consults DeviceAccess where rights matter; the remark then holds either a
 * description or the reason with a remedy. No results are kept between calls.
 */
#include "board_discovery.h"

#include "gpio_board.h"
#include "hid_relay_board.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// 4 | 2 = 6, the same value as the rw digit of an octal mode, which is how DeviceAccess compares
// it.
constexpr unsigned readWrite = DeviceAccess::readBit | DeviceAccess::writeBit;

QString readLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // sysfs values end with a newline; without trimmed() no ID would compare equal. A file that
    // cannot be opened gives an empty string, which matches no ID either.
    return QString::fromUtf8(file.read(256)).trimmed();
}

// The entries of folder whose names are prefix and a number, by that number.
QStringList numbered(const QString& folder, const QString& prefix)
{
    QStringList names;
    // QDir::System is needed for device nodes such as gpiochip0: they are neither regular files
    // nor folders and would be left out without it.
    for (const QString& name : QDir(folder).entryList(
             {prefix + u'*'}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        name.mid(prefix.size()).toUInt(&ok);
        // Drops names without a plain number after the prefix, such as "ttyUSB" alone or
        // "gpiochip0x".
        if (ok)
            names.append(name);
    }
    // Compares values, not text, so ttyUSB2 comes before ttyUSB10. The names left here have all
    // passed toUInt() above.
    std::sort(names.begin(), names.end(), [&prefix](const QString& a, const QString& b) {
        return a.mid(prefix.size()).toUInt() < b.mid(prefix.size()).toUInt();
    });
    return names;
}

// The USB device a sysfs folder belongs to: the nearest folder above with idVendor.
QString usbDeviceAbove(const QString& folder)
{
    // The entry in the tty class is a link. Going up from its unresolved path would lead through
    // the class folders and never reach the USB device.
    QDir dir(QFileInfo(folder).canonicalFilePath());
    // Looks at 12 folders at most, the starting one included. When none has idVendor, the empty
    // result leaves isUsbDevice() without a match.
    for (int depth = 0; depth < 12 && !dir.isRoot(); ++depth) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor"))))
            return dir.path();
        dir.cdUp();
    }
    return {};
}

bool isUsbDevice(const QString& folder, const char* vendor, const char* product)
{
    // The IDs are compared as text, in lower case and with leading zeros as sysfs writes them:
    // "0403" matches, "403" would not.
    return readLine(folder + QStringLiteral("/idVendor")) == QLatin1String(vendor) &&
           readLine(folder + QStringLiteral("/idProduct")) == QLatin1String(product);
}

} // namespace

BoardDiscovery::BoardDiscovery()
    : BoardDiscovery(Roots{}, PortUser::current())
{
}

BoardDiscovery::BoardDiscovery(Roots roots, PortUser user)
    : m_roots(std::move(roots))
    , m_access(std::move(user))
{
}

QList<FoundPort> BoardDiscovery::survey() const
{
    // The order of the terms is the order of the list; a kind that finds nothing adds nothing and
    // does not stop the others.
    return hidBoards() + ft245Boards() + ch340Ports() + gpioChips();
}

QString BoardDiscovery::usbRemedy() const
{
    return QCoreApplication::translate(
        "BoardDiscovery", "die udev-Regel 60-velumat.rules aus dem Paket velumat (sie gibt der "
                          "angemeldeten Person und der Gruppe plugdev Zugriff), danach die Karte "
                          "neu einstecken.");
}

QList<FoundPort> BoardDiscovery::hidBoards() const
{
    const QList<HidRelayBoard::Present> present = HidRelayBoard::present();
    QList<FoundPort> found;
    for (const HidRelayBoard::Present& board : present) {
        FoundPort port;
        port.name = QStringLiteral("USBRelay%1").arg(board.relays);
        port.board = QStringLiteral("hid:") + board.id;
        port.relays = board.relays;
        port.device = board.path;
        // The board counts itself, so 1 means the ID is unique and 2 or more that it cannot tell
        // the boards apart.
        const auto sameId = std::count_if(
            present.cbegin(), present.cend(),
            [&board](const HidRelayBoard::Present& other) { return other.id == board.id; });
        // Boards without an ID come first, or several of them would be reported as sharing an
        // empty one. If the rights suffice, something else kept the board from opening and its
        // error text is shown; otherwise the missing rights are the reason.
        if (board.id.isEmpty())
            port.remark =
                m_access.permits(board.path, readWrite)
                    ? QCoreApplication::translate("BoardDiscovery", "Lässt sich nicht öffnen: %1")
                          .arg(board.openError)
                    : m_access.reason(board.path, usbRemedy());
        else if (sameId > 1)
            port.remark =
                QCoreApplication::translate("BoardDiscovery",
                                            "Die Kennung %1 haben %2 Karten, so ist keine davon "
                                            "wählbar; Abhilfe: eine der Karten abziehen.")
                    .arg(board.id)
                    .arg(sameId);
        else
            port.usable = true;
        // The relay count is the remark of usable boards only; writing it for the others would
        // overwrite the reason set above. %n is filled from board.relays.
        if (port.usable)
            port.remark =
                QCoreApplication::translate("BoardDiscovery", "%n Relais", nullptr, board.relays);
        found.append(port);
    }
    return found;
}

QList<FoundPort> BoardDiscovery::ft245Boards() const
{
    QList<FoundPort> found;
    QStringList devices = QDir(m_roots.usbDevices).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    devices.sort();
    for (const QString& name : devices) {
        const QString folder = m_roots.usbDevices + u'/' + name;
        if (!isUsbDevice(folder, "0403", "6001"))
            continue;
        FoundPort port;
        port.name = QStringLiteral("FT245R");
        port.board = QStringLiteral("ftdi:") + readLine(folder + QStringLiteral("/serial"));
        port.relays = 8;
        // The node names have three digits each: busnum 1 and devnum 12 become
        // /dev/bus/usb/001/012.
        port.device =
            QStringLiteral("%1/bus/usb/%2/%3")
                .arg(m_roots.dev)
                .arg(readLine(folder + QStringLiteral("/busnum")).toUInt(), 3, 10, QLatin1Char('0'))
                .arg(readLine(folder + QStringLiteral("/devnum")).toUInt(), 3, 10,
                     QLatin1Char('0'));
        // Only the rights are tested. The board is not opened, so one that another program is
        // using still shows as usable.
        port.usable = m_access.permits(port.device, readWrite);
        // 0403:6001 is also every FT232R serial adapter; the product name tells them apart.
        port.remark = port.usable ? QCoreApplication::translate("BoardDiscovery",
                                                                "8 Ausgänge, meldet sich als „%1“")
                                        .arg(readLine(folder + QStringLiteral("/product")))
                                  : m_access.reason(port.device, usbRemedy());
        found.append(port);
    }
    return found;
}

QList<FoundPort> BoardDiscovery::ch340Ports() const
{
    QList<FoundPort> found;
    for (const QString& name : numbered(m_roots.ttyClass, QStringLiteral("ttyUSB"))) {
        // The class entry describes the serial port, while the IDs sit on the USB device above it.
        // Adapters with other chips are also named ttyUSB and are skipped here.
        if (!isUsbDevice(usbDeviceAbove(m_roots.ttyClass + u'/' + name), "1a86", "7523"))
            continue;
        FoundPort port;
        port.name = QStringLiteral("CH340");
        port.device = m_roots.dev + u'/' + name;
        // The address contains the device path, so it changes when the adapter gets another ttyUSB
        // number, for example after replugging.
        port.board = QStringLiteral("lcus:") + port.device;
        // Set alike for each adapter, not measured: the USB IDs name the serial chip, not what is
        // wired to it.
        port.relays = 8;
        port.usable = m_access.permits(port.device, readWrite);
        port.remark =
            port.usable
                ? QCoreApplication::translate(
                      "BoardDiscovery",
                      "serielle Schnittstelle; ob eine LCUS-Relaiskarte daran hängt, "
                      "zeigt erst das Schalten")
                : m_access.reason(port.device, QCoreApplication::translate(
                                                   "BoardDiscovery",
                                                   "eine udev-Regel mit GROUP=\"dialout\", "
                                                   "MODE=\"0660\" und „sudo usermod -aG dialout "
                                                   "%1“, danach neu anmelden.")
                                                   .arg(m_access.userName()));
        found.append(port);
    }
    return found;
}

QList<FoundPort> BoardDiscovery::gpioChips() const
{
    QList<FoundPort> found;
    for (const QString& name : numbered(m_roots.dev, QStringLiteral("gpiochip"))) {
        FoundPort port;
        port.name = name;
        port.board = QStringLiteral("gpio:%1:").arg(name);
        port.device = m_roots.dev + u'/' + name;
        // The rights are tested before chipAt(), so a user without them gets the remedy with the
        // group instead of a bare error from opening.
        if (!m_access.permits(port.device, readWrite)) {
            port.remark = m_access.reason(
                port.device,
                QCoreApplication::translate("BoardDiscovery",
                                            "eine udev-Regel mit SUBSYSTEM==\"gpio\", "
                                            "GROUP=\"gpio\", MODE=\"0660\" und „sudo groupadd -f "
                                            "gpio && sudo usermod -aG gpio %1“, danach neu "
                                            "anmelden.")
                    .arg(m_access.userName()));
        } else if (const GpioBoard::Chip chip = GpioBoard::chipAt(port.device); !chip.opened) {
            port.remark =
                QCoreApplication::translate("BoardDiscovery", "Lässt sich nicht öffnen: %1")
                    .arg(chip.error);
        } else {
            // chip was declared in the condition above and is still in scope here. Only this
            // branch sets relays; for a chip that was refused or did not open it stays 0, meaning
            // unknown.
            port.usable = true;
            port.relays = chip.lines;
            // The arg() call with two values replaces both markers in one pass, so a % in the
            // chip's label is not taken for a marker.
            port.remark =
                QCoreApplication::translate("BoardDiscovery",
                                            "%n Leitungen („%1“); die Leitungen der Ausgänge "
                                            "anhängen, z. B. gpio:%2:5,6,13",
                                            nullptr, chip.lines)
                    .arg(chip.label, name);
        }
        found.append(port);
    }
    return found;
}
