/*
 * Finds USB HID relay boards through hidapi and switches their relays by feature reports.
 * candidates() enumerates the bus and tries to read the report of each relay board; present()
 * passes the results on as a plain list, while find() selects one and keeps its handle. open()
 * uses that handle to send the full state, and write() and readBack() need it from then on.
 * m_relays limits the masks to the relays the board has. When send() or readBack() fails, fail()
 * closes the board and throws.
 */
#include "hid_relay_board.h"

#include "board_fault.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <hidapi/hidapi.h>

namespace {

constexpr unsigned short vendorId = 0x16c0;
constexpr unsigned short productId = 0x05df;
const QString productPrefix = QStringLiteral("USBRelay");

// Report number 0 and the 8 bytes of the feature report.
using Report = std::array<unsigned char, 9>;
// Both are counted with the report number at index 0: the ID takes bytes 1 to 5, and the states
// are in the last of the nine.
constexpr std::size_t idBytes = 5;
constexpr std::size_t statesByte = 8;

constexpr quint8 relayOn = 0xFF;
constexpr quint8 relayOff = 0xFD;
constexpr quint8 allOn = 0xFE;
constexpr quint8 allOff = 0xFC;

QString fromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// 1 to 8 from "USBRelay1" to "USBRelay8"; 0 for any other device on the same vendor and
// product numbers (they are shared by many hobby devices).
int relaysOf(const QString& product)
{
    // "USBRelay2" passes with 2. A last character 0 or 9 is out of range, and a letter has the
    // digit value -1, so these give 0.
    if (!product.startsWith(productPrefix) || product.size() != productPrefix.size() + 1)
        return 0;
    const int count = product.back().digitValue();
    return count >= 1 && count <= 8 ? count : 0;
}

std::optional<Report> readReport(hid_device* device)
{
    Report report{};
    const int got = hid_get_feature_report(device, report.data(), report.size());
    // The size is cast to int because hidapi reports an error as -1, which in an unsigned
    // comparison would pass as a huge length. A short report counts as unreadable too.
    if (got < int(report.size()))
        return std::nullopt;
    return report;
}

// The ID as text; bytes that are no printable ASCII show as "?".
QString idOf(const Report& report)
{
    QString id;
    for (std::size_t i = 1; i <= idBytes; ++i)
        id += report[i] > 0x20 && report[i] < 0x7F ? QChar(report[i]) : QChar(u'?');
    return id;
}

quint8 maskOf(int relays)
{
    return quint8((1u << relays) - 1u);
}

// "a, b und c"
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return QCoreApplication::translate("HidRelayBoard", "%1 und %2")
        .arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.back());
}

} // namespace

void HidRelayBoard::Closer::operator()(hid_device_* device) const
{
    hid_close(device);
}

HidRelayBoard::HidRelayBoard(QString id)
    : m_id(std::move(id))
{
}

HidRelayBoard::~HidRelayBoard() = default;

// A candidate in the result has either an open handle and an ID, or no handle and hidapi's words
// in openError; find() tells the two apart by the handle. Devices with another product name are
// left out.
std::vector<HidRelayBoard::Candidate> HidRelayBoard::candidates()
{
    std::vector<Candidate> result;
    hid_device_info* const all = hid_enumerate(vendorId, productId);
    for (const hid_device_info* info = all; info; info = info->next) {
        Candidate candidate;
        candidate.found.relays = relaysOf(fromWide(info->product_string));
        if (candidate.found.relays == 0)
            continue;
        candidate.found.path = QString::fromLocal8Bit(info->path);
        candidate.handle.reset(hid_open_path(info->path));
        std::optional<Report> report;
        if (candidate.handle)
            report = readReport(candidate.handle.get());
        if (report) {
            candidate.found.id = idOf(*report);
        } else {
            // Read before the handle is reset, since hid_error() looks at the handle.
            candidate.found.openError = fromWide(hid_error(candidate.handle.get()));
            candidate.handle.reset();
        }
        result.push_back(std::move(candidate));
    }
    hid_free_enumeration(all);
    return result;
}

QList<HidRelayBoard::Present> HidRelayBoard::present()
{
    QList<Present> result;
    for (const Candidate& candidate : candidates())
        result.append(candidate.found);
    return result;
}

QString HidRelayBoard::find()
{
    close();
    std::vector<Candidate> found = candidates();
    QStringList unreadable;
    QStringList details;
    // These point into found, which must not grow or be reordered while they are in use.
    std::vector<Candidate*> matches;
    for (Candidate& candidate : found) {
        if (!candidate.handle) {
            unreadable.append(candidate.found.path);
            details.append(candidate.found.path + QStringLiteral(": ") + candidate.found.openError);
        } else if (m_id.isEmpty() || candidate.found.id == m_id) {
            matches.push_back(&candidate);
        }
    }
    const QString notOpened =
        unreadable.isEmpty() ? QString()
        : unreadable.size() == 1
            ? QCoreApplication::translate("HidRelayBoard",
                                          "%1 lässt sich nicht öffnen (keine Berechtigung?)")
                  .arg(unreadable.first())
            : QCoreApplication::translate("HidRelayBoard",
                                          "%1 lassen sich nicht öffnen (keine Berechtigung?)")
                  .arg(listed(unreadable));

    // Unreadable boards count too, since one of them may be meant: one match and one unreadable
    // board make 2 and throw.
    if (m_id.isEmpty() && matches.size() + std::size_t(unreadable.size()) > 1) {
        QStringList boards;
        for (const Candidate& candidate : found)
            boards.append(QCoreApplication::translate("HidRelayBoard", "%1 an %2")
                              .arg(candidate.handle ? candidate.found.id : QStringLiteral("?????"),
                                   candidate.found.path));
        throw BoardFault(
            QCoreApplication::translate("HidRelayBoard",
                                        "Mehrere HID-Relaiskarten angeschlossen (%1); bitte eine "
                                        "mit hid:KENNUNG wählen")
                .arg(listed(boards)),
            details.join(u'\n'));
    }
    // With an empty m_id two matches have already thrown above, so here a given ID is shared.
    if (matches.size() > 1) {
        QStringList paths;
        for (const Candidate* candidate : matches)
            paths.append(candidate->found.path);
        throw BoardFault(QCoreApplication::translate("HidRelayBoard",
                                                     "Die Kennung %1 haben %2 HID-Relaiskarten: %3")
                             .arg(m_id)
                             .arg(matches.size())
                             .arg(listed(paths)));
    }
    if (matches.empty()) {
        if (m_id.isEmpty())
            throw BoardFault(
                found.empty()
                    ? QCoreApplication::translate("HidRelayBoard",
                                                  "keine HID-Relaiskarte angeschlossen")
                    : QCoreApplication::translate("HidRelayBoard", "die HID-Relaiskarte an %1")
                          .arg(notOpened),
                details.join(u'\n'));
        throw BoardFault(
            QCoreApplication::translate("HidRelayBoard",
                                        "keine HID-Relaiskarte mit der Kennung %1 angeschlossen%2")
                .arg(m_id, notOpened.isEmpty() ? QString() : QStringLiteral("; ") + notOpened),
            details.join(u'\n'));
    }

    // Kept open: reading the ID sent nothing, and open() must reach this very board.
    Candidate& chosen = *matches.front();
    // The handle moves out before found is destroyed; the boards not chosen are closed with it on
    // return.
    m_device = std::move(chosen.handle);
    m_path = chosen.found.path;
    m_foundId = chosen.found.id;
    m_relays = chosen.found.relays;
    return m_foundId;
}

void HidRelayBoard::open(quint8 lines)
{
    if (!isOpen())
        find();
    write(lines, maskOf(m_relays));
}

void HidRelayBoard::write(quint8 lines, quint8 which)
{
    const quint8 mask = maskOf(m_relays);
    which &= mask;
    lines &= mask;
    if (which == mask && (lines == mask || lines == 0)) {
        send(lines ? allOn : allOff, 0);
        return;
    }
    // One report per relay, in ascending order. If send() throws midway, the commands for the
    // relays before it have already gone out and the rest are not sent.
    for (int relay = 0; relay < m_relays; ++relay)
        if (which & (1u << relay))
            send(lines & (1u << relay) ? relayOn : relayOff, quint8(relay + 1));
}

void HidRelayBoard::send(quint8 command, quint8 relay)
{
    Report report{};
    // report[0] stays 0 as the report number, so the command starts at index 1. The board counts
    // relays from 1, hence the relay + 1 in write().
    report[1] = command;
    report[2] = relay;
    if (hid_send_feature_report(m_device.get(), report.data(), report.size()) < 0)
        fail(QCoreApplication::translate("HidRelayBoard",
                                         "die Karte an %1 nimmt keine Befehle an (abgezogen?)")
                 .arg(m_path));
}

std::optional<quint8> HidRelayBoard::readBack()
{
    const std::optional<Report> report = readReport(m_device.get());
    if (!report)
        fail(QCoreApplication::translate("HidRelayBoard",
                                         "die Karte an %1 meldet ihren Zustand nicht (abgezogen?)")
                 .arg(m_path));
    // Bits beyond the board's relay count are masked off, as write() does with lines.
    return quint8((*report)[statesByte] & maskOf(m_relays));
}

void HidRelayBoard::fail(const QString& reason)
{
    // Fetched before close(), which frees the handle that the error text belongs to.
    const QString detail = fromWide(hid_error(m_device.get()));
    close();
    throw BoardFault(reason, detail);
}

void HidRelayBoard::close()
{
    // m_path, m_foundId and m_relays stay, so relayCount() and description() still go by the last
    // board found.
    m_device.reset();
}

QString HidRelayBoard::description() const
{
    const QString id = m_foundId.isEmpty() ? m_id : m_foundId;
    if (!isOpen())
        return id.isEmpty()
                   ? QCoreApplication::translate("HidRelayBoard", "HID-Relaiskarte")
                   : QCoreApplication::translate("HidRelayBoard", "HID-Relaiskarte %1").arg(id);
    return QCoreApplication::translate("HidRelayBoard", "HID-Relaiskarte %1 an %2, %n Relais",
                                       nullptr, m_relays)
        .arg(id, m_path);
}
