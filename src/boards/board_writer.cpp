/*
 * Keeps a relay board at the wanted outputs while limiting how often it is written. write() and
 * the timer both lead to serve(), which lets step() do what is due at this moment (open, send a
 * change or send everything) and then arms the timer for the next due time. After each successful
 * opening or sending, check() compares what the board reads back. Failures end in lost(), which
 * closes the board and starts the wait before the next attempt.
 */
#include "board_writer.h"

#include "board_device.h"
#include "board_fault.h"
#include "board_held.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

void toStandardError(const QString& line)
{
    std::fprintf(stderr, "velumat: %s\n", line.toLocal8Bit().constData());
}

} // namespace

BoardWriter::BoardWriter(BoardAddress address, std::unique_ptr<BoardDevice> device,
                         TimerEngine& timers, EventBoundary& events, Links links)
    : m_address(std::move(address))
    , m_device(std::move(device))
    , m_links(std::move(links))
    , m_timer(
          timers, events,
          [this] {
              // The alarm has been used up. Left at its old time, it would make arm() take every
              // later due time as already covered.
              m_armedFor = std::numeric_limits<qint64>::max();
              serve();
          },
          false, 0)
{
    m_sinceStart.start();
    if (!m_links.monotonicMs)
        m_links.monotonicMs = [this] { return m_sinceStart.elapsed(); };
    if (!m_links.diagnostics)
        m_links.diagnostics = toStandardError;
}

BoardWriter::~BoardWriter()
{
    // The gap is not waited for here, as no timer will follow. A fault is only reported, since an
    // exception must not leave a destructor.
    if (m_device->isOpen() && lines() != m_sent) {
        try {
            m_device->write(lines(), lines() ^ m_sent);
        } catch (const BoardFault& fault) {
            m_links.diagnostics(QCoreApplication::translate(
                                    "BoardWriter", "%1: letzte Ausgänge nicht gesendet: %2 (%3)")
                                    .arg(name(), fault.message(), fault.detail()));
        }
    }
    m_device->close();
}

void BoardWriter::write(quint8 outputs)
{
    m_wanted = outputs;
    serve();
}

quint8 BoardWriter::mask() const
{
    return quint8((1u << m_device->relayCount()) - 1u);
}

quint8 BoardWriter::lines() const
{
    const quint8 wanted = m_wanted.value_or(0);
    // With two relays the mask is 0x03, so wanted 0x01 on an inverted board becomes 0x02.
    return quint8((m_address.inverted ? ~wanted : wanted) & mask());
}

QString BoardWriter::name() const
{
    return QCoreApplication::translate("BoardWriter", "Relaiskarte %1").arg(m_address.text());
}

void BoardWriter::serve()
{
    if (!m_wanted)
        return;
    try {
        step(m_links.monotonicMs());
    } catch (...) {
        // Errors are thrown to tell the user, not to stop the writer: without arming here, no
        // retry would follow unless write() is called again.
        arm(nextDue());
        throw;
    }
    arm(nextDue());
}

void BoardWriter::step(qint64 now)
{
    if (!m_device->isOpen()) {
        if (m_failedAt && now - *m_failedAt < reopenMs)
            return;
        try {
            const QString found = m_device->find();
            if (m_links.claim)
                m_links.claim(found);
            // Must come after the claim, as opening already switches the outputs.
            m_device->open(lines());
        } catch (const BoardHeld& held) {
            // Who has the board is what the user needs to know now, whatever was told before.
            lost(held, now, true);
            return;
        } catch (const BoardFault& fault) {
            lost(fault, now);
            return;
        }
        // Worked out anew, because the number of relays, and with it the mask, may be known only
        // once the board is open.
        m_sent = lines();
        m_sentAt = m_wholeSentAt = now;
        m_failedAt.reset();
        check(now);
        return;
    }
    // A change 20 ms after the last sending waits here; serve() then arms the timer for the
    // remaining 30 ms.
    if (now - m_sentAt < minimumGapMs)
        return;
    // A change that falls due with the whole state goes with it: under a quick cycle, the
    // outputs that do not change must still be put right once a second.
    if (now - m_wholeSentAt >= resendMs)
        send(0xFF, now);
    else if (lines() != m_sent)
        send(lines() ^ m_sent, now);
}

void BoardWriter::send(quint8 which, qint64 now)
{
    try {
        m_device->write(lines(), which & mask());
    } catch (const BoardFault& fault) {
        lost(fault, now);
        return;
    }
    m_sent = lines();
    m_sentAt = now;
    // A change of all eight outputs also gives 0xFF and rightly counts as the whole state.
    if (which == 0xFF)
        m_wholeSentAt = now;
    check(now);
}

void BoardWriter::check(qint64 now)
{
    std::optional<quint8> read;
    try {
        read = m_device->readBack();
    } catch (const BoardFault& fault) {
        lost(fault, now);
        return;
    }
    const std::optional<QString> before = fault();
    // Only a board that took its state and answered ends the outage; one that fails again at
    // once stays in it and raises nothing new.
    m_outage.reset();
    std::optional<QString> raised;
    // A board that cannot read back counts as matching. A lasting mismatch keeps its first message
    // and is raised once, until a matching answer clears it.
    if (!read || (*read & mask()) == m_sent) {
        m_mismatch.reset();
    } else if (!m_mismatch) {
        m_mismatch = QCoreApplication::translate("BoardWriter",
                                                 "%1 schaltet nicht wie verlangt: geschrieben %2, "
                                                 "zurückgelesen %3 (hexadezimal)")
                         .arg(name(), hexByte(m_sent), hexByte(*read & mask()));
        raised = m_mismatch;
        m_links.diagnostics(*m_mismatch + QStringLiteral(" – ") + m_device->description());
    }
    if (fault() != before && m_links.faultChanged)
        m_links.faultChanged();
    // Thrown last, so that the state is settled and faultChanged has been called before the caller
    // sees the error.
    if (raised)
        throw PlatformError(*raised);
}

void BoardWriter::lost(const BoardFault& fault, qint64 now, bool toldAnew)
{
    // A board found but refused by the claim already counts as open; unless closed, the next
    // step() would send to it.
    m_device->close();
    m_failedAt = now;
    const QString message = QCoreApplication::translate("BoardWriter", "%1 nicht erreichbar: %2")
                                .arg(name(), fault.message());
    // Returning quietly keeps the retries of one outage silent; m_failedAt is already renewed, so
    // the wait starts again.
    if (m_outage && (!toldAnew || message == *m_outage))
        return;
    m_outage = message;
    if (m_links.faultChanged)
        m_links.faultChanged();
    m_links.diagnostics(fault.detail().isEmpty()
                            ? message
                            : QStringLiteral("%1 (%2)").arg(message, fault.detail()));
    throw PlatformError(message);
}

qint64 BoardWriter::nextDue() const
{
    if (!m_device->isOpen())
        return m_failedAt.value_or(m_links.monotonicMs()) + reopenMs;
    // Sent at 2000 and whole at 1500: a waiting change is due at 2050, otherwise the whole state
    // at 2500.
    const qint64 gapEnds = m_sentAt + minimumGapMs;
    if (lines() != m_sent)
        return gapEnds;
    return qMax(gapEnds, m_wholeSentAt + resendMs);
}

void BoardWriter::arm(qint64 due)
{
    // An earlier alarm may stay: step() checks the times itself, and serve() arms again
    // afterwards.
    if (m_timer.enabled() && due >= m_armedFor)
        return;
    m_armedFor = due;
    // A due time already past becomes 1 ms, which also keeps a negative difference out of the
    // unsigned interval.
    m_timer.setInterval(quint32(qMax<qint64>(1, due - m_links.monotonicMs())));
    m_timer.setEnabled(true);
}
