#pragma once

#include "board_address.h"
#include "board_device.h"
#include "board_writer.h"
#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "fake_boards.h"
#include "make_board_device.h"
#include "pty_board.h"
#include "scripted_prompts.h"
#include "timer.h"
#include "virtual_timer_engine.h"

#include <QCoreApplication>
#include <memory>

// Relay boards for tests of the board code: a rig per kind (HID, FT245 and GPIO on the fake
// libraries, LCUS on a pseudo-terminal) and a bench that drives a BoardWriter on virtual time
// as the program does.

// One board of one kind and what it received.
class Rig {
public:
    virtual ~Rig() = default;
    virtual QString address(bool inverted) const = 0;
    virtual QString devRoot() const { return QStringLiteral("/fake/dev"); }
    virtual int relays() const = 0;
    // What changed the board's outputs since the last call, one line per command.
    virtual QStringList sent() = 0;
    // The board's outputs as they are now, bit n for output n + 1 as the board takes it.
    virtual quint8 outputs() = 0;
    // The board's outputs change behind the program's back, as after a brown-out.
    virtual void scramble(quint8 outputs) = 0;
    virtual void unplug() = 0;
    virtual void plugIn() = 0;
    // How often the board was looked for, where the library shows it; -1 otherwise.
    virtual int searches() const = 0;
};

// The boards behind the fake libraries: their log, without opening and closing.
class FakeRig : public Rig {
public:
    FakeRig()
    {
        fakeBoards().reset();
        fakeBoards().log = &m_log;
    }
    ~FakeRig() override { fakeBoards().log = nullptr; }

    QStringList sent() override
    {
        QStringList lines;
        for (qsizetype i = m_seen; i < m_log.lines().size(); ++i) {
            const QString& line = m_log.lines()[i];
            if (!line.endsWith(QLatin1String(" open")) && !line.endsWith(QLatin1String(" close")))
                lines.append(line);
        }
        m_seen = m_log.lines().size();
        return lines;
    }

protected:
    EventLog m_log;
    qsizetype m_seen = 0;
};

class HidRig : public FakeRig {
public:
    HidRig() { fakeBoards().addHid(QStringLiteral("/dev/hidraw3"), "ABCDE", 4); }
    QString address(bool inverted) const override
    {
        return inverted ? QStringLiteral("hid:!ABCDE") : QStringLiteral("hid:ABCDE");
    }
    int relays() const override { return 4; }
    quint8 outputs() override { return board().states; }
    void scramble(quint8 outputs) override { board().states = outputs & 0x0F; }
    void unplug() override { FakeBoards::unplug(board()); }
    void plugIn() override { FakeBoards::plugIn(board()); }
    int searches() const override { return fakeBoards().hidEnumerations; }

private:
    static FakeBoards::Hid& board() { return fakeBoards().hid[0]; }
};

class FtdiRig : public FakeRig {
public:
    FtdiRig() { fakeBoards().addFtdi(QStringLiteral("FT1X2Y3Z")); }
    QString address(bool inverted) const override
    {
        return inverted ? QStringLiteral("ftdi:!FT1X2Y3Z") : QStringLiteral("ftdi:FT1X2Y3Z");
    }
    int relays() const override { return 8; }
    quint8 outputs() override { return board().latch; }
    void scramble(quint8 outputs) override { board().latch = outputs; }
    void unplug() override { FakeBoards::unplug(board()); }
    void plugIn() override { FakeBoards::plugIn(board()); }
    int searches() const override { return fakeBoards().ftdiSearches; }

private:
    static FakeBoards::Ftdi& board() { return fakeBoards().ftdi[0]; }
};

class GpioRig : public FakeRig {
public:
    GpioRig() { fakeBoards().addGpio(QStringLiteral("/fake/dev/gpiochip0"), "gpiochip0", 32); }
    QString address(bool inverted) const override
    {
        return inverted ? QStringLiteral("gpio:!gpiochip0:5,6,13")
                        : QStringLiteral("gpio:gpiochip0:5,6,13");
    }
    int relays() const override { return 3; }
    quint8 outputs() override
    {
        quint8 bits = 0;
        for (int i = 0; i < 3; ++i)
            bits |= quint8(chip().values[lines[i]] << i);
        return bits;
    }
    void scramble(quint8 outputs) override
    {
        for (int i = 0; i < 3; ++i)
            chip().values[lines[i]] = (outputs >> i) & 1;
    }
    void unplug() override { FakeBoards::unplug(chip()); }
    void plugIn() override { FakeBoards::plugIn(chip()); }
    int searches() const override { return fakeBoards().gpioOpens; }

private:
    static constexpr std::size_t lines[] = {5, 6, 13};
    static FakeBoards::GpioChip& chip() { return fakeBoards().gpio[0]; }
};

class LcusRig : public Rig {
public:
    QString address(bool inverted) const override
    {
        return (inverted ? QStringLiteral("lcus:!") : QStringLiteral("lcus:")) + m_board.path();
    }
    int relays() const override { return 8; }
    QStringList sent() override { return m_board.frames(); }
    quint8 outputs() override { return m_board.relays(); }
    void scramble(quint8 outputs) override { m_board.setRelays(outputs); }
    void unplug() override { m_board.unplug(); }
    void plugIn() override { m_board.plugIn(); }
    int searches() const override { return -1; }
    PtyBoard& board() { return m_board; }

private:
    PtyBoard m_board;
};

// The writer of one rig, a refresh timer as the main window's, and what was reported.
class Bench {
public:
    Bench(Rig& rig, bool inverted)
        : m_rig(rig)
        , address(*BoardAddress::parse(rig.address(inverted)))
    {
        BoardWriter::Links links;
        links.monotonicMs = [this] { return engine.now(); };
        links.diagnostics = [this](const QString& line) { diagnostics.append(line); };
        writer = std::make_unique<BoardWriter>(address, makeBoardDevice(address, rig.devRoot()),
                                               engine, events, std::move(links));
    }
    ~Bench()
    {
        refresh.reset();
        writer.reset();
    }

    // The refresh cycle starts writing every 10 ms, the first time at once: the start-up
    // clear.
    void start(quint8 outputs = 0)
    {
        wanted = outputs;
        write(outputs);
        refresh = std::make_unique<Timer>(
            engine, events, [this] { writer->write(wanted); }, true, 10);
    }
    // A direct write ("Alle an", "Anschlüsse löschen"), through the event boundary as a click.
    void write(quint8 outputs)
    {
        wanted = outputs;
        events.run([this, outputs] { writer->write(outputs); });
        QCoreApplication::sendPostedEvents();
    }
    // Lets ms pass in steps of 10 and stamps what the board received with the time it got it.
    QStringList run(qint64 ms)
    {
        QStringList stamped;
        for (qint64 step = 0; step < ms; step += 10) {
            engine.advance(10);
            for (const QString& line : m_rig.sent())
                stamped.append(QStringLiteral("t=%1 %2").arg(engine.now()).arg(line));
        }
        return stamped;
    }
    // The error boxes shown, without their times.
    QStringList errors() const
    {
        QStringList boxes = log.filtered(QStringLiteral(" error "));
        for (QString& box : boxes)
            box = box.section(u' ', 1);
        return boxes;
    }
    quint8 mask() const { return quint8((1u << m_rig.relays()) - 1u); }
    // The outputs the board should show for the wanted ones.
    quint8 expected(quint8 outputs) const
    {
        return quint8((address.inverted ? ~outputs : outputs) & mask());
    }

    VirtualTimerEngine engine;
    EventLog log{[this] { return engine.now(); }};
    ScriptedPrompts prompts{log};
    ErrorBox errorBox{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errorBox};
    QStringList diagnostics;
    std::unique_ptr<BoardWriter> writer;
    std::unique_ptr<Timer> refresh;
    quint8 wanted = 0;

private:
    Rig& m_rig;

public:
    const BoardAddress address;
};

// The times at which something was sent, from stamped lines.
inline QList<qint64> sendingTimes(const QStringList& stamped)
{
    QList<qint64> times;
    for (const QString& line : stamped) {
        const qint64 t = line.section(u' ', 0, 0).mid(2).toLongLong();
        if (times.isEmpty() || times.back() != t)
            times.append(t);
    }
    return times;
}
