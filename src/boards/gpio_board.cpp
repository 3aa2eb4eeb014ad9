/*
 * Switches GPIO lines of one chip as outputs through libgpiod. find() opens the chip and checks
 * the offsets, open() requests the lines with their first levels, and write() sets them again
 * through the same m_bulk. levels() turns the bit mask into the value array that both calls take.
 * close() undoes these steps in reverse, and failures of the line calls pass through fail(), which
 * closes before it throws.
 */
#include "gpio_board.h"

#include "board_fault.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <gpiod.h>

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void GpioBoard::ChipCloser::operator()(gpiod_chip* chip) const
{
    gpiod_chip_close(chip);
}

// Reports failure in the result instead of throwing. The chip is closed on return, so the label is
// copied into the result first.
GpioBoard::Chip GpioBoard::chipAt(const QString& path)
{
    Chip chip;
    const QByteArray name = path.toLocal8Bit();
    const std::unique_ptr<gpiod_chip, ChipCloser> opened(gpiod_chip_open(name.constData()));
    if (!opened) {
        chip.error = errnoText(errno);
        return chip;
    }
    chip.opened = true;
    chip.label = QString::fromLocal8Bit(gpiod_chip_label(opened.get()));
    chip.lines = int(gpiod_chip_num_lines(opened.get()));
    return chip;
}

// m_path is built from m_chipName because chip has been moved from by then; this relies on
// m_chipName being declared before m_path.
GpioBoard::GpioBoard(QString chip, QList<uint> lines, QString devRoot)
    : m_chipName(std::move(chip))
    , m_offsets(std::move(lines))
    , m_path(devRoot + u'/' + m_chipName)
    , m_bulk(std::make_unique<gpiod_line_bulk>())
{
}

GpioBoard::~GpioBoard()
{
    close();
}

// Bit i belongs to the entry at index i of m_offsets, not to the line offset i: with offsets 17,
// 27 and 22 the mask 0b101 gives {1, 0, 1}, so 17 and 22 go high.
std::vector<int> GpioBoard::levels(quint8 lines) const
{
    std::vector<int> values;
    for (qsizetype i = 0; i < m_offsets.size(); ++i)
        values.push_back(lines & (1u << i) ? 1 : 0);
    return values;
}

QString GpioBoard::find()
{
    close();
    const QByteArray path = m_path.toLocal8Bit();
    m_chip.reset(gpiod_chip_open(path.constData()));
    if (!m_chip) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            throw BoardFault(
                QCoreApplication::translate("GpioBoard", "keine Berechtigung für %1").arg(m_path),
                errnoText(error));
        throw BoardFault(
            QCoreApplication::translate("GpioBoard", "den GPIO-Baustein %1 gibt es nicht")
                .arg(m_path),
            errnoText(error));
    }

    const unsigned int available = gpiod_chip_num_lines(m_chip.get());
    // Offsets count from 0: a chip with 54 lines accepts 53 and rejects 54. The chip is closed
    // before the throw, so isOpen() does not stay true.
    for (const uint offset : m_offsets)
        if (offset >= available) {
            close();
            throw BoardFault(
                QCoreApplication::translate(
                    "GpioBoard", "der GPIO-Baustein %1 hat keine Leitung %2, nur 0 bis %3")
                    .arg(m_chipName)
                    .arg(offset)
                    .arg(int(available) - 1));
        }
    // The kernel's name of the chip, whatever link led to it.
    return QString::fromLocal8Bit(gpiod_chip_name(m_chip.get()));
}

void GpioBoard::open(quint8 lines)
{
    if (!m_chip)
        find();
    std::vector<unsigned int> offsets(m_offsets.cbegin(), m_offsets.cend());
    gpiod_line_bulk_init(m_bulk.get());
    if (gpiod_chip_get_lines(m_chip.get(), offsets.data(), uint(offsets.size()), m_bulk.get()) < 0)
        fail(QCoreApplication::translate("GpioBoard",
                                         "die Leitungen von %1 lassen sich nicht ansprechen")
                 .arg(m_chipName),
             errno);
    const std::vector<int> values = levels(lines);
    if (gpiod_line_request_bulk_output(m_bulk.get(), consumer, values.data()) < 0) {
        const int error = errno;
        if (error == EBUSY)
            fail(
                QCoreApplication::translate(
                    "GpioBoard", "Leitungen von %1 sind schon belegt (von einem anderen Programm?)")
                    .arg(m_chipName),
                error);
        fail(QCoreApplication::translate(
                 "GpioBoard", "die Leitungen von %1 lassen sich nicht als Ausgänge belegen")
                 .arg(m_chipName),
             error);
    }
    // Set after the request has succeeded, so that close() does not release lines that were not
    // obtained.
    m_requested = true;
}

void GpioBoard::write(quint8 lines, quint8 which)
{
    // Bits beyond the configured outputs do not count: with three lines the mask is 0b111, and
    // which 0x08 changes nothing. Otherwise the whole set is written, so lines must hold the
    // levels of the unchanged outputs as well.
    if ((which & quint8((1u << m_offsets.size()) - 1u)) == 0)
        return;
    const std::vector<int> values = levels(lines);
    if (gpiod_line_set_value_bulk(m_bulk.get(), values.data()) < 0)
        fail(QCoreApplication::translate("GpioBoard",
                                         "der GPIO-Baustein %1 nimmt keine Werte an (abgezogen?)")
                 .arg(m_chipName),
             errno);
}

void GpioBoard::fail(const QString& reason, int error)
{
    close();
    throw BoardFault(reason, errnoText(error));
}

void GpioBoard::close()
{
    // Released lines keep the level they had.
    if (m_requested)
        gpiod_line_release_bulk(m_bulk.get());
    m_requested = false;
    // The chip goes last: the line handles in m_bulk belong to it.
    m_chip.reset();
}

QString GpioBoard::description() const
{
    QStringList lines;
    for (const uint offset : m_offsets)
        lines.append(QString::number(offset));
    return QCoreApplication::translate("GpioBoard", "GPIO-Leitungen %1 von %2")
        .arg(lines.join(u','), m_chipName);
}
